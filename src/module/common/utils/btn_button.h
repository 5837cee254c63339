#pragma once
// The main button of every module card and of the detail page: what a click
// does follows the record's button state (btninfo): the e-mail notice for an
// announced or not downloadable module, a download, update or reinstall, or
// the start of an installed module. Never instantiated.
//
// The operations run on the GUI thread and block in their modal questions
// and in the install-folder picker. They throw nothing: a record without a
// field that a step reads ends the operation there and goes to the handler of
// unexpected errors (steps already done stay done).
//
// Each operation takes the record by value: a page that reloads or a card
// that is refilled while a question or the picker is open replaces its own
// record, and the operation goes on with the one the user clicked.
#include "module/common/globals/ModuleRecord.h"

#include <nlohmann/json.hpp>

#include <QString>

class OpenBtnButton
{
public:
    using Json = nlohmann::ordered_json;

    OpenBtnButton() = delete;

    // Name of the folder that every install base folder ends in.
    static const QString baseFolderName;  // "KoraAImodules"

    // The card's main action, dispatched by btninfo's yugao, ondown, isdown and type.
    static void clickButton(ModuleRecord item);
    // Download, update or reinstall, with the checks and the folder choice;
    // writes btninfo.install_path into the shared record.
    static void _open_down(ModuleRecord item);
    // Start, with a question when two or more modules run already.
    static void _open_module(ModuleRecord item);
    // btninfo.install_path holds the base folder: makes it the module's
    // install folder, queues the module and opens the downloads page. A
    // module name that is not one safe folder name queues nothing.
    static void add_down_pageitem(Json &btninfo);

    // The base folder proposed when none is stored: the root of the volume
    // with the most free space + "/KoraAImodules", or "$HOME/KoraAImodules"
    // when no volume has room or the user can't make a folder in that root.
    static QString defaultBaseFolder();
};
