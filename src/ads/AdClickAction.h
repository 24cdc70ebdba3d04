#pragma once
// On the house-ad picture: a tap opens the record's store link (or its web page when the store
// link is empty). Before the record has arrived a tap does nothing. The system refuses links
// that are not http, https or market links.

#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class AdClickAction : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace gorge
