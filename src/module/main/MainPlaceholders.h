#pragma once
// The pages, dialogs, flyouts and module runner that the main window uses.
// Each include stands alone (a comment between them), so replacing one with
// its real unit is a one-line change that does not touch its neighbours.

// catalogue list page
#include "module/main/placeholders/PageListPlaceholder.h"
// my-modules page
#include "module/views/pagemodule/myModule.h"
// downloads page
#include "module/main/placeholders/PageDownPlaceholder.h"
// running-modules page
#include "module/main/placeholders/PageRunPlaceholder.h"
// module detail page
#include "module/main/placeholders/PageDetailPlaceholder.h"
// module start tip
#include "module/main/placeholders/FloatingToolTipPlaceholder.h"
// module runner
#include "module/main/placeholders/ProcessExamplePlaceholder.h"
// About flyout
#include "module/main/placeholders/AboutWidgetPlaceholder.h"
// user flyout
#include "module/main/placeholders/MyUserWidgetPlaceholder.h"
// settings dialog
#include "module/main/placeholders/SettingWidgetPlaceholder.h"
// update dialog
#include "module/main/placeholders/UpdateAppWidgetPlaceholder.h"
// feedback dialog
#include "module/main/placeholders/FeedbackWidgetPlaceholder.h"
// web-text dialog
#include "module/main/placeholders/PageWebWidgetPlaceholder.h"
