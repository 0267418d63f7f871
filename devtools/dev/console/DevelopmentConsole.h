#pragma once
// Developer builds only: the developer console. The manager discovers the commands and
// shortcuts of the recorded option-definition types; the panel lists them by group, runs them
// (asking for their arguments first), fires shortcuts, and signals logged errors.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/dev/console/DevOptions.h"
#include "devtools/logs/LogMessageStream.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Devtools::Dev {

class ReflectionUtilities {
public:
    // The recorded type of that full name, or null.
    static const OptionTypeInfo* GetType(const std::string& typeName);
    static std::vector<const OptionTypeInfo*> GetAllTypes();
    // Every recorded option-definition type, leaving out abstract ones unless asked.
    static std::vector<const OptionTypeInfo*> FindTypesOf(bool considerAbstracts);
};

class Command {
public:
    Command(std::string name, std::string group, MethodInfo methodInfo, std::vector<KeyCode> keyCodes = {});
    const std::string& Name() const { return name_; }
    const std::string& Group() const { return group_; }
    const std::vector<ParameterInfo>& Parameters() const { return methodInfo_.parameters; }
    bool HasNoInput() const { return methodInfo_.parameters.empty(); }
    void Invoke() const { Invoke({}); }
    void Invoke(const std::vector<ArgumentValue>& inputs) const;
    void SetShortcut(std::vector<KeyCode> keyCodes) { keyCodes_ = std::move(keyCodes); }
    const std::vector<KeyCode>& KeyCodes() const { return keyCodes_; }
    const MethodInfo& Method() const { return methodInfo_; }

private:
    std::string name_, group_;
    MethodInfo methodInfo_;
    std::vector<KeyCode> keyCodes_;
};

struct ShortCutInfo {
    std::vector<KeyCode> keyCodes;
    std::function<void()> action;
    void Invoke() const {
        if (action) action();
    }
};

class DevelopmentConsoleManager {
public:
    // Excluded types by full name.
    explicit DevelopmentConsoleManager(const std::set<std::string>& excludedTypes = {});
    const std::vector<ShortCutInfo>& Shortcuts() const { return shortCutInfos_; }
    const std::vector<Command>& Commands() const { return commandInfos_; }

private:
    std::vector<ShortCutInfo> shortCutInfos_;
    std::vector<Command> commandInfos_;
};

class DevelopmentConsolePanel;

class CommandOption : public Platform::Ui::Widget {
public:
    explicit CommandOption(std::string name);
    void Setup(const Command& command, DevelopmentConsolePanel& panel);
    void Execute();
    Platform::Ui::Button& ButtonWidget() const { return *button_; }
    const std::string& CommandNameText() const { return commandNameText_->GetText(); }
    const std::string& ShortcutText() const { return shortcutText_->GetText(); }

private:
    Platform::Ui::Button* button_;
    Platform::Ui::Text* commandNameText_;
    Platform::Ui::Text* shortcutText_;
    const Command* commandInfo_ = nullptr;
    DevelopmentConsolePanel* panel_ = nullptr;
};

class OptionGroup : public Platform::Ui::Widget {
public:
    explicit OptionGroup(std::string name);
    void Setup(const std::string& groupName, DevelopmentConsolePanel& panel);
    CommandOption& AddCommand(const Command& command);
    const std::string& GroupName() const { return gourpNameText_->GetText(); }
    std::vector<CommandOption*> Options() const;

private:
    Platform::Ui::Text* gourpNameText_;
    DevelopmentConsolePanel* panel_ = nullptr;
};

class CommandInputPrompt : public Platform::Ui::Widget {
public:
    explicit CommandInputPrompt(std::string name);
    void Setup(const Command& command);
    // Runs the command with the fields' values, then closes; a text that does not parse
    // keeps the prompt open (and logs an error).
    void Execute();
    void Cancel() { Close(); }
    void Close();
    const std::vector<Platform::Ui::InputField*>& InputFields() const { return inputFields_; }
    // The placeholder text of a field.
    static std::string Placeholder(const Platform::Ui::InputField& field);
    const Command* CurrentCommand() const { return command_; }

private:
    Platform::Ui::Widget* inputFieldsContainer_;
    std::vector<Platform::Ui::InputField*> inputFields_;
    const Command* command_ = nullptr;
};

class DevelopmentConsolePanel : public Platform::Ui::Widget {
public:
    explicit DevelopmentConsolePanel(std::string name = "DevelopmentConsolePanel");
    ~DevelopmentConsolePanel() override;

    // Keeps the manager, listens for errors and builds the group entries. A second Init
    // rebuilds: one set of entries and one listener.
    void Init(std::shared_ptr<DevelopmentConsoleManager> manager);
    void Toggle();
    void OpenCommandInputPromtFor(const Command& command);
    void CheckForErros(const std::string& condition, const std::string& stackTrace, LogType type);
    static bool ArePressed(const std::vector<KeyCode>& keyCodes, const Keyboard& keyboard = Keyboard::Current());
    // Once per frame: fires the shortcuts whose chord completed this frame.
    void Update(const Keyboard& keyboard = Keyboard::Current());

    std::function<void()> onErrorDetected, onToolsPanelOpened, onToolsPanelClosed;

    Platform::Ui::Widget& ToolsPanel() const { return *toolsPanel_; }
    Platform::Ui::Widget& GroupsContainer() const { return *groupsContainer_; }
    CommandInputPrompt& Prompt() const { return *commandInputPrompt_; }
    std::vector<OptionGroup*> Groups() const;
    const DevelopmentConsoleManager* Manager() const { return developmentConsoleManager_.get(); }

private:
    void CreateCommandButtons();

    CommandInputPrompt* commandInputPrompt_;
    Platform::Ui::Widget* toolsPanel_;
    Platform::Ui::Button* devButton_;
    Platform::Ui::Widget* groupsContainer_;
    std::shared_ptr<DevelopmentConsoleManager> developmentConsoleManager_;
    LogSubscription errorListener_;
};

}  // namespace Devtools::Dev
