/*
 * Sends a tap on the picture to the record's link, read from AdmobMenu::directAdInfo at each tap.
 */
#include "ads/AdClickAction.h"

#include "ads/AdmobMenu.h"
#include "platform/system.h"

namespace gorge {

GORGE_COMPONENT(AdClickAction) {}

void AdClickAction::OnPointerClick(PointerEventData&) {
    const auto& info = AdmobMenu::directAdInfo;
    if (!info) return;
    System::OpenURL(info->mkt_and.empty() ? info->siteurl : info->mkt_and);
}

}  // namespace gorge
