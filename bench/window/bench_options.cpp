// SPDX-License-Identifier: MIT
#include "bench_options.h"

// Keeps the command line as a list of words and searches it anew for each option, so the order of
// the reads does not matter and an absent option leaves its variable untouched.
BenchOptions::BenchOptions(QStringList words)
    : words_(std::move(words)) {}

BenchOptions::BenchOptions(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        words_ << QString::fromLocal8Bit(argv[i]);
}

const QString* BenchOptions::after(const char* name) const {
    // Never the program's own name, nor the last word: that has no word after it.
    const qsizetype at =
        words_.size() < 3 ? -1 : words_.lastIndexOf(QLatin1String(name), words_.size() - 2);
    // With "bench --presses 5" the search starts at index 1, finds the name there and returns word
    // 2. The pointer lives as long as this object's list.
    return at > 0 ? &words_[at + 1] : nullptr;
}

const BenchOptions& BenchOptions::number(const char* name, int& value) const {
    if (const QString* word = after(name))
        value = word->toInt();
    return *this;
}

const BenchOptions& BenchOptions::number(const char* name, double& value) const {
    if (const QString* word = after(name))
        value = word->toDouble();
    return *this;
}

const BenchOptions& BenchOptions::flag(const char* name, bool& value, bool set) const {
    if (words_.indexOf(QLatin1String(name), 1) > 0)
        value = set;
    return *this;
}
