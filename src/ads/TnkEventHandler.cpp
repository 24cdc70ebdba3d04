#include "ads/TnkEventHandler.h"

#include <stdexcept>

#include "store/NumberText.h"

namespace gorge::TnkPub {

GORGE_COMPONENT(TnkEventHandler) {
    t.Field("handlerName", &TnkEventHandler::handlerName);
    t.Method("onFailureBinding", &TnkEventHandler::onFailureBinding);
    t.Method("onLoadBinding", &TnkEventHandler::onLoadBinding);
    t.Method("onShowBinding", &TnkEventHandler::onShowBinding);
    t.Method("onClickBinding", &TnkEventHandler::onClickBinding);
    t.Method("onCloseBinding", &TnkEventHandler::onCloseBinding);
    t.Method("onVideoCompletedBinding", &TnkEventHandler::onVideoCompletedBinding);
}

void TnkEventHandler::Awake() {
    // The scene that holds the handler starts again on every menu visit; the one kept from the
    // first visit stays the only one, or each event would be handled once per visit.
    for (auto& other : GameObject::FindObjectsOfType<TnkEventHandler>()) {
        if (other.get() != this && other->name() == handlerName) {
            Object::Destroy(&gameObject());
            return;
        }
    }
    gameObject().setName(handlerName);
    Object::DontDestroyOnLoad(gameObject());
}

void TnkEventHandler::onCloseBinding(const std::string& type) {
    auto parsed = NumberText::parseInt(type);
    if (!parsed) throw std::invalid_argument("close type '" + type + "' is not a decimal integer");
    onClose(*parsed);
}

}  // namespace gorge::TnkPub
