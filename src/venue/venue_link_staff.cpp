// SPDX-License-Identifier: MIT
// VenueLink: the venue's staff and sections, shared row by row among its consoles.
#include "venue/venue_link.h"

#include "core/console_log.h"
#include "staff/staff_directory.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

namespace {

// Passes staff member and section rows between this console and the others, in both directions.
// Going out, a local change is looked up by uid in the directory and published as one retained
// message, or every row held is published in one go. Coming in, a row is decoded, checked against
// the uid in its topic and merged into the directory, whose answer decides what follows. A row
// that fails on the way ends in refuse() with its reason.
template <typename T> const T* rowOf(const std::vector<T>& rows, const QString& uid) {
    for (const T& row : rows)
        if (row.uid == uid)
            return &row;
    return nullptr;
}

} // namespace

// Sends the row as the directory holds it at this moment, found again by the change's uid; a uid
// without a row sends nothing.
void VenueLink::followStaff(const StaffChange& change) {
    if (!change.local || !connected_)
        return;
    if (change.kind == StaffChange::Kind::Member) {
        if (const StaffMember* member = rowOf(staff_->memberRows(), change.uid))
            client_->publish(topics_->member(member->uid), venuemsg::encodeMember(*member), true);
    } else if (change.kind == StaffChange::Kind::Section) {
        if (const Section* section = rowOf(staff_->sectionRows(), change.uid))
            client_->publish(topics_->section(section->uid), venuemsg::encodeSection(*section),
                             true);
    }
}

// Every row, removed ones too, as this console holds it: a console that joins later, or a
// broker that lost its retained messages, learns the venue's rows from whichever console is
// there; the newest of the copies wins wherever they meet.
void VenueLink::publishAllStaff() {
    if (!staff_ || !connected_)
        return;
    for (const StaffMember& member : staff_->memberRows())
        client_->publish(topics_->member(member.uid), venuemsg::encodeMember(member), true);
    for (const Section& section : staff_->sectionRows())
        client_->publish(topics_->section(section.uid), venuemsg::encodeSection(section), true);
}

void VenueLink::receiveStaffRow(const QString& topic, bool member, const QString& sender,
                                const QString& uid, const QByteArray& payload, bool retained) {
    // The subscriptions take in every sender, so this console's own rows come back to it and are
    // dropped here. An empty payload is how MQTT clears a retained message: it holds no row.
    if (!staff_ || sender == topics_->me() || payload.isEmpty())
        return;
    QString why;
    StaffDirectory::Merge merged = StaffDirectory::Merge::Refused;
    QString name;
    if (member) {
        const Result<StaffMember> row = venuemsg::decodeMember(payload);
        if (!row.ok())
            return refuse(topic, row.error(), sender);
        // Without this a row could be merged under a uid other than the one its topic announces.
        if (row->uid != uid)
            return refuse(topic, QStringLiteral("kimlik konuyla uyuşmuyor"), sender);
        merged = staff_->mergeMember(*row, &why);
        name = row->name;
    } else {
        const Result<Section> row = venuemsg::decodeSection(payload);
        if (!row.ok())
            return refuse(topic, row.error(), sender);
        if (row->uid != uid)
            return refuse(topic, QStringLiteral("kimlik konuyla uyuşmuyor"), sender);
        merged = staff_->mergeSection(*row, &why);
        name = row->name;
    }
    if (merged == StaffDirectory::Merge::Refused)
        return refuse(topic, why, sender);
    // Retained rows can arrive in bulk after subscribing, so only live ones that changed something
    // are logged.
    if (merged == StaffDirectory::Merge::Taken && !retained)
        consolelog::line((member ? QStringLiteral("Çalışan kaydı başka konsoldan geldi: %1 (%2)")
                                 : QStringLiteral("Bölüm kaydı başka konsoldan geldi: %1 (%2)"))
                             .arg(name.left(60), sender));
}
