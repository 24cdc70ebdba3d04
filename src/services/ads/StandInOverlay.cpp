/*
 * Draws placeholder ads as slots under one canvas object. The show functions build a slot from the
 * same small helpers for nodes, panels, labels and buttons and return a Ref to it, which the
 * caller can pass to removeStandInSlot. A banner stays until it is removed, an interstitial goes
 * when a choice is pressed, and a video carries a component that counts time and can close the
 * screen itself. Close and choice callbacks run after the slot's removal has been asked for.
 */
#include "services/ads/StandInOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/ui.h"
#include "services/ads/StandInPictures.h"

namespace gorge::ads {

namespace {
// Canvas units per density-independent pixel: a phone held sideways is about 360 dp tall, and
// the canvas 720 units.
constexpr float kUnitsPerDp = 2.0f;
const Color kAdYellow{0.98f, 0.78f, 0.18f, 1};

class StandInButton final : public Behaviour, public IPointerClickHandler {
public:
    std::function<void()> action;
    void OnPointerClick(PointerEventData&) override {
        // Runs a copy, so the function being called lives on even if the action removes this
        // button.
        if (auto a = action) a();
    }
};

// Keeps a generated picture alive while its object shows it.
class StandInTexture final : public Behaviour {
public:
    std::shared_ptr<Texture2D> texture;
};

// Counts the placeholder video down in real time: the ad plays over a paused game too.
class StandInVideo final : public Behaviour {
public:
    double seconds = 5;
    StandInPlayer player = StandInPlayer::Watch;
    StandInVideoEvents events;
    Ref<Text> countdown;

    // With seconds at 5, Watch ends at 5 and closes at 6 with watched true, CloseEarly closes at
    // 2.5 with watched false, and Manual stays open until the X button calls close. Each happens
    // on the first update at or past its time.
    void Update() override {
        elapsed_ += Time::unscaledDeltaTime();
        if (!ended_ && elapsed_ >= seconds) {
            ended_ = true;
            countdown->text = "Reward earned";
            if (events.onEnded) events.onEnded();
        }
        // Rounding up shows 1 s until the very end, never 0 s.
        if (!ended_) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds - elapsed_))) + " s";
        if (player == StandInPlayer::Watch && ended_ && elapsed_ >= seconds + 1) close();
        if (player == StandInPlayer::CloseEarly && elapsed_ >= seconds / 2) close();
    }
    // Both the X button and Update can get here, so the flag lets only the first call report. The
    // callback and the result are copied out before Destroy, since the members may not outlive it.
    void close() {
        if (closed_) return;
        closed_ = true;
        auto onClosed = events.onClosed;
        bool watched = ended_;
        Object::Destroy(&gameObject());
        if (onClosed) onClosed(watched);
    }

private:
    double elapsed_ = 0;
    bool ended_ = false;
    bool closed_ = false;
};

GameObject& root() {
    static Ref<GameObject> r;
    // Made on first use, and again if the object has since been destroyed.
    if (!r) {
        GameObject& go = GameObject::Create("AdStandIns");
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.sortingOrder = 1000;
        Object::DontDestroyOnLoad(go);
        r = Ref<GameObject>(&go);
    }
    return *r;
}

// With both anchors on one point, size is the node's own size; with anchors at opposite corners it
// is added to the parent's size, so zero fills the parent.
GameObject& node(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject& go = GameObject::Create(name);
    go.transform().setParent(&parent.transform(), false);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

Image& panel(GameObject& go, Color color, bool blocksTaps) {
    Image& img = go.AddComponent<Image>();
    img.color = color;
    img.raycastTarget = blocksTaps;
    return img;
}

Text& label(GameObject& parent, const std::string& text, int fontSize, const char* alignment, Color color = Color::white()) {
    // Stretched over the parent less a margin: 12 units at each side, 4 above and below.
    GameObject& go = node("Label", parent, {0, 0}, {1, 1}, {0, 0}, {-24, -8});
    Text& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    return t;
}

// A yellow "Ad" badge, as every network puts on its creatives.
void badge(GameObject& parent, Vector2 anchor, Vector2 position) {
    GameObject& b = node("AdBadge", parent, anchor, anchor, position, {52, 30});
    panel(b, kAdYellow, false);
    label(b, "Ad", 20, "MiddleCenter", Color(0.1f, 0.1f, 0.1f, 1));
}

GameObject& button(GameObject& parent, const std::string& text, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                   std::function<void()> action) {
    GameObject& b = node("Button " + text, parent, anchor, anchor, position, size);
    panel(b, color, true);
    b.AddComponent<StandInButton>().action = std::move(action);
    label(b, text, 26, "MiddleCenter");
    return b;
}

GameObject& fullScreen(const std::string& name) {
    GameObject& go = node(name, root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel(go, Color(0.02f, 0.02f, 0.03f, 0.96f), true);  // the game below gets no taps
    return go;
}
}  // namespace

Ref<GameObject> showStandInBanner(const std::string& text, int widthDp, int heightDp) {
    // 320 × 50 dp becomes 640 × 100 units; the width stops at 1280. A centre 50 units below the
    // top edge then lines the banner's top up with the canvas's.
    Vector2 size{std::min(widthDp * kUnitsPerDp, 1280.0f), heightDp * kUnitsPerDp};
    GameObject& slot = node("Banner " + text, root(), {0.5f, 1}, {0.5f, 1}, {0, -size.y / 2}, size);
    panel(slot, Color(0.12f, 0.13f, 0.16f, 0.94f), true);
    badge(slot, {0, 0.5f}, {36, 0});
    Text& t = label(slot, text + " · stand-in " + std::to_string(widthDp) + " × " + std::to_string(heightDp), 22, "MiddleCenter");
    t.color = Color(0.9f, 0.92f, 0.95f, 1);
    return Ref<GameObject>(&slot);
}

Ref<GameObject> showStandInVideo(const std::string& text, double seconds, StandInPlayer player, StandInVideoEvents events) {
    GameObject& screen = fullScreen("Rewarded " + text);
    GameObject& frame = node("Video", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {880, 440});
    RawImage& picture = frame.AddComponent<RawImage>();
    picture.raycastTarget = false;
    auto texture = standInPicture(1, 440, 220);
    picture.texture = texture->asset();
    frame.AddComponent<StandInTexture>().texture = texture;
    label(frame, text + "\nrewarded video stand-in", 40, "MiddleCenter");
    badge(screen, {0, 1}, {50, -36});

    GameObject& countdownObj = node("Countdown", screen, {0.5f, 0}, {0.5f, 0}, {0, 50}, {600, 50});
    Text& countdown = label(countdownObj, "", 30, "MiddleCenter", kAdYellow);

    // Update writes to the countdown without a check, so the fields below must be set before its
    // first run.
    StandInVideo& video = screen.AddComponent<StandInVideo>();
    // The button holds a Ref, not a plain pointer, so a press after the video is gone does
    // nothing.
    button(screen, "X", {1, 1}, {-44, -40}, {64, 56}, Color(0.3f, 0.3f, 0.34f, 1), [v = Ref<StandInVideo>(&video)] {
        if (v) v->close();
    });
    // Networks let the player leave a rewarded video before its end; the reward is then lost.
    video.seconds = seconds;
    video.player = player;
    video.events = std::move(events);
    video.countdown = Ref<Text>(&countdown);
    return Ref<GameObject>(&screen);
}

Ref<GameObject> showStandInInterstitial(const std::string& text, std::vector<StandInChoice> choices) {
    GameObject& screen = fullScreen("Interstitial " + text);
    GameObject& card = node("Card", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 420});
    panel(card, Color(0.16f, 0.18f, 0.22f, 1), false);
    label(card, text + "\ninterstitial stand-in", 38, "UpperCenter");
    badge(card, {0, 1}, {40, -28});
    GameObject& art = node("Picture", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {520, 130});
    RawImage& picture = art.AddComponent<RawImage>();
    picture.raycastTarget = false;
    auto texture = standInPicture(3, 520, 130);
    picture.texture = texture->asset();
    art.AddComponent<StandInTexture>().texture = texture;
    Ref<GameObject> self(&screen);
    // Centres the row: two choices sit at -170 and 170, three at -340, 0 and 340. The step of 340
    // leaves 40 units between buttons 300 wide.
    float x = -(static_cast<float>(choices.size()) - 1) * 170;
    for (auto& [caption, action] : choices) {
        // The action is copied into the button because choices ends with this call.
        button(card, caption, {0.5f, 0}, {x, 70}, {300, 80}, Color(0.2f, 0.45f, 0.85f, 1), [self, action = action] {
            removeStandInSlot(self);
            if (action) action();
        });
        x += 340;
    }
    return self;
}

void removeStandInSlot(const Ref<GameObject>& slot) {
    if (slot) Object::Destroy(slot);
}

}  // namespace gorge::ads
