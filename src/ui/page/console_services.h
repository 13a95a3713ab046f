// SPDX-License-Identifier: MIT
#pragma once

class AudioPlayer;
class BackupController;
class CallController;
class DatabaseHelper;
class FileDialogs;
class Navigator;
class PhoneView;
class PortManagerController;
class SettingsController;
class TakerNames;
class Translator;
class VenueLink;

/**
 * ConsoleServices: what start-up hands the window, and the window every page: the language
 * and the long-lived objects a page may show or change. The optional ones are absent in a
 * console (or a test) built without them; pages then leave out what would show them.
 */
struct ConsoleServices {
    Translator& translator;
    DatabaseHelper& database;
    Navigator& navigator;
    PortManagerController& ports;
    SettingsController& settings;
    CallController& calls;
    FileDialogs& dialogs;
    AudioPlayer& soundPreview; // the settings page's preview of the alert sounds
    BackupController* backups = nullptr;
    PhoneView* phones = nullptr;
    VenueLink* venue = nullptr;
    TakerNames* takers = nullptr; // whom a take at the console is made for; none: the console
};
