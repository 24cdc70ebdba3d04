/*
 * Replaces everything the menu would reach outside the process, then lets a test load the scene
 * and act on it. The constructor clears the static ad state, installs the fakes and writes a
 * deployment file that points at the local servers, so all of that is in place before a scene
 * loads. A test then sets the house-ad answer, calls openMenu and inspects the scene or the
 * recorded requests. Server handlers and the test share the answer and the request lists under one
 * mutex.
 */
#pragma once
// The menu scene "menu" on a headless engine with scripted ad networks, a fake device, the
// settings service of RemoteConfigWorld and a house-ad service on 127.0.0.1 whose answers the
// test sets. The process-wide ad state starts fresh for every test.

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

#include "ads/Admob.h"
#include "ads/MyTnkHandler.h"
#include "ads/AdmobMenu.h"
#include "ads/TnkExitInterstitial.h"
#include "ads/UnityAdMgr.h"
#include "ads/AdsFixture.h"
#include "engine/input/InputSystem.h"
#include "platform/ui.h"
#include "services/ads/ScriptedAdmob.h"
#include "services/ads/ScriptedVideoAds.h"
#include "services/system/FakeSystemHost.h"
#include "stage/ClickHandler.h"
#include "stage/MenuSetter.h"

namespace gorge::test {

// Covers the static fields that resetAdRecord leaves alone. It runs in both the constructor and
// the destructor, so a test neither inherits this state nor passes it on to a fixture that does
// not reset it.
inline void resetMenuRecord() {
    AdmobMenu::is_top_banner_on_complete = false;
    AdmobMenu::directAdInfo.reset();
    AdInfo::isAdmobInitializeComplete = false;
    UnityAdMgr::is_unityad_init = false;
    TnkExitInterstitial::Reset();
}

class MenuWorld : public AdsWorld {
protected:
    MenuWorld() {
        resetMenuRecord();
        answer(500, "");  // the record keeps its initial values unless a test answers
        System::setHost(host);
        AdMob::setClient(admob);
        VideoAds::setNetwork(video);
        // Runs on a server thread, so the answer is read and the request recorded under the lock.
        houseAds->Post("/KettleApi/directadinfo", [this](const httplib::Request& req, httplib::Response& res) {
            std::string mode;
            {
                std::lock_guard lock(mutex_);
                houseRequests.push_back({req.path, req.get_header_value("Content-Type"), req.body});
                res.status = houseStatus;
                res.set_content(houseBody, "application/json");
                mode = houseMode;
            }
            // The mode was copied so that the wait happens outside the lock; hanging while holding
            // mutex_ would block answerHouseAd and houseRequestCount in the test.
            if (mode == "hang") houseAds.hang();
        });
        houseAds->Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            pictureRequests.push_back(req.path);
            res.status = pictureStatus;
            res.set_content(pictureBytes, "image/png");
        });
        houseAds.start();
        pictureBytes = Resources::ReadText("textures/houseads/mobilead_en.png").value_or("");
        // Starts from the bundled settings and replaces just the three addresses, so the other
        // keys keep their values.
        nlohmann::json d = nlohmann::json::parse(Resources::ReadText("config/deployment.json").value_or("{}"));
        d["remote_config_url"] = server.url("/config");
        d["house_ad_api_base"] = houseAds.url("");
        d["house_ad_picture_host"] = houseAds.url("");
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before its name is handed to System.
        std::ofstream(settingsFolder.file("deployment.json")) << d.dump();
        System::setDeploymentFile(settingsFolder.file("deployment.json"));
    }
    ~MenuWorld() override {
        // Hanging handlers are released first, because the wait below ends only when no request is
        // pending. The server stops after that, and before the members its handlers use are
        // destroyed.
        houseAds.release();
        runFramesUntil(engine, [] { return Http::pendingCount() == 0; });
        houseAds.stop();
        AdMob::setClient(nullptr);
        VideoAds::setNetwork(nullptr);
        System::setHost(nullptr);
        resetMenuRecord();
    }

    // The house-ad service's answer from now on; mode "hang" never answers.
    void answerHouseAd(int status, std::string body, std::string mode = "") {
        std::lock_guard lock(mutex_);
        houseStatus = status;
        houseBody = std::move(body);
        houseMode = std::move(mode);
    }
    // A menu visit: the scene loads and runs until its house-ad exchange is over.
    void openMenu() {
        ASSERT_TRUE(engine.loadSceneNow("menu"));
        // Gives the scene a frame to send its request; without it the pending count could still be
        // zero and the wait would end at once.
        runFrames(1);
        runFramesUntil(engine, [] { return Http::pendingCount() == 0; });
        runFrames(2);
    }
    size_t houseRequestCount() {
        std::lock_guard lock(mutex_);
        return houseRequests.size();
    }
    size_t pictureRequestCount() {
        std::lock_guard lock(mutex_);
        return pictureRequests.size();
    }

    GameObject& menuPart(const std::string& pathBelowMenu) {
        return GameObject::Find("Menu")->transform().Find(pathBelowMenu)->gameObject();
    }
    MenuSetter& menu() { return *GameObject::Find("MenuSetter")->GetComponent<MenuSetter>(); }
    AdmobMenu& menuAds() { return *GameObject::Find("AdmobMenu")->GetComponent<AdmobMenu>(); }
    GameObject& exitPopup() { return menuPart("MainMenu/ExitPopupPanelWrapper"); }
    GameObject& exitPanel(const std::string& name) { return menuPart("MainMenu/ExitPopupPanelWrapper/ExitPanel/" + name); }

    // A press and release at the middle of an object's rectangle.
    void tap(GameObject& target) {
        // For a rectangle at x 100 with width 40 the pointer goes to 120. The frame between Down
        // and Up lets the engine see two separate phases.
        Rect r = target.GetComponent<RectTransform>()->screenRect();
        InputSystem::instance()->pointer(0, r.x + r.width / 2, r.y + r.height / 2, PointerPhase::Down);
        runFrames(1);
        InputSystem::instance()->pointer(0, r.x + r.width / 2, r.y + r.height / 2, PointerPhase::Up);
        runFrames(1);
    }

    struct Seen {
        std::string path, contentType, body;
    };
    std::vector<Seen> houseRequests;
    std::vector<std::string> pictureRequests;
    std::shared_ptr<FakeSystemHost> host = std::make_shared<FakeSystemHost>();
    std::shared_ptr<AdMob::ScriptedAdmob> admob = std::make_shared<AdMob::ScriptedAdmob>();
    std::shared_ptr<VideoAds::ScriptedVideoAds> video = std::make_shared<VideoAds::ScriptedVideoAds>();
    LocalServer houseAds;
    int pictureStatus = 200;
    std::string pictureBytes;

private:
    std::mutex mutex_;
    int houseStatus = 200;
    // Unless a test calls answerHouseAd, the service answers 200 and declines to offer an ad.
    std::string houseBody = R"({"aduse":"no"})";
    std::string houseMode;
};

}  // namespace gorge::test
