// SPDX-License-Identifier: MIT
#pragma once

#include "core/running.h"
#include "peers/network_peer.h"
#include "ui/page/console_services.h"
#include "venue/venue_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

/**
 * What start-up has for the network peers beyond their context: the language, the station
 * file, and what the command line gave one of them for this run.
 */
struct PeerStart {
    Translator& translator;
    StationSettings& station;
    std::optional<VenueSettings> venueGiven = {}; // wins over the stored settings of the link
};

/** One network peer of the console: how it is started, and its section of the settings page. */
struct PeerKind {
    std::type_index type;
    std::function<std::unique_ptr<NetworkPeer>(const PeerContext&, const PeerStart&)> start;
    SectionBuilder section;
};

/**
 * The kind of `Peer`, shown by `Section` (built on the language, the peer and the file
 * dialogs). `Peer` is built on its context and then the members of PeerStart named by
 * `given`, and held in a Running<Peer>.
 */
template <typename Peer, typename Section, typename... Given>
PeerKind peerKind(Given PeerStart::*... given) {
    return PeerKind{typeid(Peer),
                    [given...](const PeerContext& context,
                               const PeerStart& start) -> std::unique_ptr<NetworkPeer> {
                        return std::make_unique<Running<Peer>>(context, (start.*given)...);
                    },
                    [](NetworkPeer& peer, Translator& translator, FileDialogs& dialogs,
                       QWidget* parent) -> PeerSection* {
                        return new Section(translator, static_cast<Peer&>(peer), dialogs, parent);
                    }};
}
