#include "Common/Utils/Clients/PNDelegateHandler.h"

namespace tw {

NotificationPresentationOptions PNDelegateHandler::willPresent(const NotificationRequest& notification) {
    messaging_.appDidReceiveMessage(notification.content.userInfo);
    return {.banner = true, .sound = true, .badge = true, .list = false};
}

} // namespace tw
