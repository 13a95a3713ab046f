// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

/**
 * BenchOptions: a benchmark's command line, read option by option. Each read names the
 * variable an option sets, whose value beforehand is its default: a number follows its
 * `--name`, a switch is its `--name` alone. The last of an option counts; a word no read
 * names is passed over, and so is a number option that ends the line without its number.
 */
class BenchOptions {
public:
    /** The program's words, its own name first (as QCoreApplication::arguments() gives them). */
    explicit BenchOptions(QStringList words);
    /** The same from main()'s own, for a benchmark that must know them before its application. */
    BenchOptions(int argc, char** argv);

    const BenchOptions& number(const char* name, int& value) const;
    const BenchOptions& number(const char* name, double& value) const;
    /** `value` becomes `set` when `name` stands on the line. */
    const BenchOptions& flag(const char* name, bool& value, bool set = true) const;

private:
    /** The word after the last `name`; null when there is none. */
    const QString* after(const char* name) const;

    QStringList words_;
};
