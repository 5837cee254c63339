#pragma once
// The pages, dialogs, flyouts and module runner that the main window uses.

// catalogue list page
#include "module/views/pagelist/pageList.h"
// my-modules page
#include "module/views/pagemodule/myModule.h"
// downloads page
#include "module/views/pagedown/pageDown.h"
// running-modules page
#include "module/views/pagerun/pageRunMain.h"
// module detail page
#include "module/views/pagedetail/pageDetail.h"
// module start tip
#include "module/common/widgets/floatingtip/FloatingToolTip.h"
// module runner
#include "module/common/utils/ProcessExample.h"
// About flyout
#include "module/common/widgets/about/aboutWidget.h"
// user flyout
#include "module/common/widgets/myuser/myuserWidget.h"
// settings dialog
#include "module/common/widgets/setting/settingWidget.h"
// update dialog
#include "module/common/widgets/update/updateWidget.h"
// feedback dialog
#include "module/common/widgets/feedback/feedbackWidget.h"
// web-text dialog
#include "module/common/widgets/pageweb/pagewebWidget.h"
