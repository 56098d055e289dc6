#pragma once
// A window host without a desktop behind it, for the layer's own logic: it keeps the text,
// check state, focus and visibility a real host would show, and owns the hosts of its
// controls the way the real top-level host does, so a view left pointing at one after the
// window goes is caught by the address sanitizer.

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowHost.h"

class FakeWindowHost : public WindowHost {
public:
    void Show(int command) override
    {
        shownCommands.push_back(command);
        visible = command != SW_HIDE;
    }
    bool IsVisible() const override { return visible; }
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    CSize ClientSize() const override { return clientSize; }
    void SetIcon(const IconResource* icon, bool big) override
    {
        (big ? bigIcon : smallIcon) = icon;
    }
    void Update(const CRect& rect) override { updates.push_back(rect); }
    void RunModalLoop() override {}
    void ExitModalLoop() override {}
    void SetText(const std::string& value) override { text = value; }
    std::string GetText() const override { return text; }
    void SetFocus() override { ++focusRequests; }
    bool HasFocus() const override { return false; }
    int GetCheck() const override { return check; }
    void SetCheck(int value) override { check = value; }

    // A control host owned by this one.
    FakeWindowHost& AddChild()
    {
        children.push_back(std::make_unique<FakeWindowHost>());
        return *children.back();
    }

    std::vector<int> shownCommands;
    bool visible = false;
    CSize clientSize;
    const IconResource* bigIcon = nullptr;
    const IconResource* smallIcon = nullptr;
    std::vector<CRect> updates;
    std::string text;
    int focusRequests = 0;
    int check = 0;
    std::vector<std::unique_ptr<FakeWindowHost>> children;
};

#include <map>

#include "platform/Window.h"

// Gives a window class a fake top-level host with one control host per id, as if it had been
// created from a template.
template <class WindowClass>
class WithFakeWindow : public WindowClass {
public:
    using WindowClass::WindowClass;

    FakeWindowHost& InstallFakeWindow(const std::vector<int>& controlIds, CSize client = {})
    {
        auto host = std::make_unique<FakeWindowHost>();
        FakeWindowHost& top = *host;
        top.clientSize = client;
        this->AdoptHost(std::move(host));
        for (int id : controlIds) {
            FakeWindowHost& controlHost = top.AddChild();
            auto control = std::make_unique<CButton>();
            control->AttachHost(&controlHost, id);
            control->m_pParent = this;
            this->m_controls.emplace(id, std::move(control));
            m_fakeControls[id] = &controlHost;
        }
        return top;
    }
    FakeWindowHost& FakeControl(int id) { return *m_fakeControls.at(id); }

private:
    std::map<int, FakeWindowHost*> m_fakeControls;
};
