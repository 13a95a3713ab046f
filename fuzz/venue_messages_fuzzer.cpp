// SPDX-License-Identifier: MIT
// libFuzzer target: what another console sends through the venue's broker. The first byte
// chooses what the rest is: the payload of one of the six topics, an oversized payload, or a
// topic name. Besides not failing, a reader keeps these rules: a payload over the size limit
// is refused; what it takes, written again and read again, is the same; a call it takes has
// an id that the topics accept; a topic it takes is the one built from its parts.
#include "fuzz_input.h"
#include "quiet_console_log.h"

#include "records/call_change.h"
#include "venue/venue_messages.h"
#include "venue/venue_settings.h"
#include "venue/venue_topics.h"

using fuzzinput::require;

namespace {

// Takes a payload through decode, encode and decode again. A refused payload ends the run quietly,
// since refusing is a proper answer; the rules bind only what the decoder took.
void callState(const QByteArray& payload) {
    const Result<venuemsg::CallState> state = venuemsg::decodeCallState(payload);
    if (!state.ok())
        return;
    // The id is built from the decoded call, so this ties the payload reader to the check the
    // topics use.
    require(isCallId(callId(*state->call)), "a call taken whose id no topic accepts");
    const QByteArray again =
        venuemsg::encodeCallState(*state->call, state->lateSeconds, state->heardBy);
    const Result<venuemsg::CallState> reread = venuemsg::decodeCallState(again);
    require(reread.ok(), "a call taken, written again, is refused");
    // Values are compared, not bytes, so the first payload may be spelled differently from the
    // encoder's output. The check above comes first because this one dereferences `reread`.
    require(*reread->call == *state->call && reread->lateSeconds == state->lateSeconds &&
                reread->heardBy == state->heardBy,
            "a call taken, written again, reads otherwise");
}

void close(const QByteArray& payload) {
    const Result<venuemsg::CloseRequest> request = venuemsg::decodeClose(payload);
    if (!request.ok())
        return;
    const Result<venuemsg::CloseRequest> reread =
        venuemsg::decodeClose(venuemsg::encodeClose(request->by));
    // The `&&` stops at a refused reread, so `by` is read only from a result that holds a value.
    require(reread.ok() && reread->by == request->by, "a close taken reads otherwise again");
}

// Unlike the other round trips, this compares two encodings: what is decoded from `again` must
// encode to the same bytes. The incoming payload itself need not match them.
void renew(const QByteArray& payload) {
    const Result<venuemsg::RenewRequest> request = venuemsg::decodeRenew(payload);
    if (!request.ok())
        return;
    const QByteArray again = venuemsg::encodeRenew(*request);
    const Result<venuemsg::RenewRequest> reread = venuemsg::decodeRenew(again);
    require(reread.ok() && venuemsg::encodeRenew(*reread) == again,
            "a renew taken reads otherwise again");
}

// Here `ok()` says whether the payload was taken and `*online` what it said, so a decoded false
// goes through the round trip as well.
void presence(const QByteArray& payload) {
    const Result<bool> online = venuemsg::decodePresence(payload);
    if (!online.ok())
        return;
    const Result<bool> reread = venuemsg::decodePresence(venuemsg::encodePresence(*online));
    require(reread.ok() && *reread == *online, "a presence taken reads otherwise again");
}

void member(const QByteArray& payload) {
    const Result<StaffMember> row = venuemsg::decodeMember(payload);
    if (!row.ok())
        return;
    const Result<StaffMember> reread = venuemsg::decodeMember(venuemsg::encodeMember(*row));
    require(reread.ok() && *reread == *row, "a staff row taken reads otherwise again");
}

void section(const QByteArray& payload) {
    const Result<Section> row = venuemsg::decodeSection(payload);
    if (!row.ok())
        return;
    const Result<Section> reread = venuemsg::decodeSection(venuemsg::encodeSection(*row));
    require(reread.ok() && *reread == *row, "a section row taken reads otherwise again");
}

// A payload over the limit, whatever it holds, is refused before it is parsed.
void oversized(const QByteArray& payload) {
    // An empty array doubled stays empty and the loop below would never end, so it starts from one
    // byte.
    QByteArray big = payload.isEmpty() ? QByteArray("{") : payload;
    // A size equal to the limit is doubled once more, because only a larger one must be refused.
    // With a limit of 10, 3 bytes would grow to 6 and then 12.
    while (big.size() <= venuemsg::maxMessageBytes)
        big += big;
    require(!venuemsg::decodeCallState(big).ok() && !venuemsg::decodeClose(big).ok() &&
                !venuemsg::decodeRenew(big).ok() && !venuemsg::decodePresence(big).ok() &&
                !venuemsg::decodeMember(big).ok() && !venuemsg::decodeSection(big).ok(),
            "an oversized payload taken");
}

// Parses the name as the console "bar" of "venue" would, then rebuilds the topic from the parsed
// parts and compares. A name the parser does not take ends the run quietly.
void topic(const QString& name) {
    const VenueTopics topics(QStringLiteral("venue"), QStringLiteral("bar"));
    const std::optional<VenueTopics::Topic> parsed = topics.parse(name);
    if (!parsed)
        return;
    using Kind = VenueTopics::Topic::Kind;
    const QStringList levels = name.split(QLatin1Char('/'));
    // Rows leave before the level checks below, which expect the console's name in the third
    // level.
    if (parsed->kind == Kind::Member || parsed->kind == Kind::Section) {
        // A row's topic names the row, then its sender.
        const VenueTopics sender(QStringLiteral("venue"), parsed->sender);
        require(isTopicName(parsed->sender) &&
                    name == (parsed->kind == Kind::Member ? sender.member(parsed->uid)
                                                          : sender.section(parsed->uid)),
                "a staff or section topic taken is not the one it names");
        return;
    }
    // The size is tested first, so that the indexing stays in range. For "venue/x/bar" the levels
    // 0 and 2 are "venue" and "bar"; level 1 is not looked at here.
    require(levels.size() >= 3 && levels[0] == QLatin1String("venue") &&
                levels[2] == parsed->console && isTopicName(parsed->console),
            "a topic taken that names another venue or console");
    const VenueTopics theirs(QStringLiteral("venue"), parsed->console);
    if (parsed->kind == Kind::Presence) {
        require(name == theirs.presence(), "a presence topic taken is not the one it names");
        return;
    }
    require(levels.size() >= 4 && levels[3] == parsed->callId && isCallId(parsed->callId),
            "a topic taken with another call id");
    // A call's topic carries its sender's name, so it is rebuilt as that console's. In the
    // remaining kinds the name is the addressee's and must be this console, "bar".
    if (parsed->kind == Kind::Call)
        require(name == theirs.call(parsed->callId), "a call topic taken is not the one it names");
    else
        require(parsed->console == topics.me(),
                "a close or renew taken that is addressed to another console");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader input(data, size);
    const std::uint8_t kind = input.byte();
    const QByteArray rest = input.rest();
    // The remainder spreads every byte value over eight cases: 13 gives 5, the one remainder
    // without its own label, which goes to `topic`. Renumbering the cases changes what the kept
    // corpus inputs exercise.
    switch (kind % 8) {
    case 0:
        callState(rest);
        break;
    case 1:
        close(rest);
        break;
    case 2:
        renew(rest);
        break;
    case 3:
        presence(rest);
        break;
    case 4:
        oversized(rest);
        break;
    case 6:
        member(rest);
        break;
    case 7:
        section(rest);
        break;
    default:
        // Bytes that are not valid UTF-8 become replacement characters, so the topic parser still
        // gets a string.
        topic(QString::fromUtf8(rest));
    }
    return 0;
}
