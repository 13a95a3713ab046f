// SPDX-License-Identifier: MIT
#include "app/console_peers.h"

#include "phone/phone_view.h"
#include "ui/settings/other_consoles_section.h"
#include "ui/settings/phone_section.h"
#include "venue/venue_link.h"

// The list is static because started peers keep pointers to its entries. Only the venue link is
// also handed `venueGiven`.
const std::vector<PeerKind>& consolePeers() {
    static const std::vector<PeerKind> peers{
        peerKind<PhoneView, PhoneSection>(),
        peerKind<VenueLink, OtherConsolesSection>(&PeerStart::venueGiven),
    };
    return peers;
}
