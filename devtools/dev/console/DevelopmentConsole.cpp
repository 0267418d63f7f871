/*
 * Turns recorded option methods into a working console. The manager copies them into commands and
 * shortcuts, and the panel builds one entry per command under its group. Pressing an entry runs a
 * command without parameters at once; otherwise the prompt collects texts, parses them and passes
 * the values on in parameter order. Entries and prompt hold plain pointers to commands inside the
 * manager, so the panel shares ownership of it and rebuilds the entries when it changes. Shortcuts
 * skip entries and prompt, and are polled through Update.
 */
#include "devtools/dev/console/DevelopmentConsole.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/core/Debug.h"

namespace Devtools::Dev {

namespace {

// Replaces the first occurrence only; a text without the mark comes back unchanged.
std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

std::string Unsupported(const ParameterInfo& p) {
    return Replace("Parameter of type {0} is not supproted", "{0}", p.typeName);
}

// The whole text must be a number in the range of int. "12a" stops at the "a" and is refused;
// "3000000000" fits the long long but exceeds 2147483647, so it is refused too.
std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // A value beyond the range of float, such as "1e50", sets errno and is refused.
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

}  // namespace

// ---- discovery ----

const OptionTypeInfo* ReflectionUtilities::GetType(const std::string& typeName) { return DevOptionsRegistry::Find(typeName); }

// The pointers lead into the registry's own vector and hold only while that vector is unchanged.
std::vector<const OptionTypeInfo*> ReflectionUtilities::GetAllTypes() {
    std::vector<const OptionTypeInfo*> out;
    for (const auto& t : DevOptionsRegistry::Types()) out.push_back(&t);
    return out;
}

std::vector<const OptionTypeInfo*> ReflectionUtilities::FindTypesOf(bool considerAbstracts) {
    std::vector<const OptionTypeInfo*> out;
    for (const auto* t : GetAllTypes())
        if (considerAbstracts || !t->isAbstract) out.push_back(t);
    return out;
}

Command::Command(std::string name, std::string group, MethodInfo methodInfo, std::vector<KeyCode> keyCodes)
    : name_(std::move(name)), group_(std::move(group)), methodInfo_(std::move(methodInfo)), keyCodes_(std::move(keyCodes)) {}

// An exception derived from std::exception is logged under the command's name and goes no further,
// so the caller carries on as after a normal run. A method recorded without a callable, as
// instance methods are, does nothing.
void Command::Invoke(const std::vector<ArgumentValue>& inputs) const {
    if (!methodInfo_.invoke) return;
    try {
        methodInfo_.invoke(inputs);
    } catch (const std::exception& e) {
        LogMessageStream::LogException(name_ + ": " + e.what());
    }
}

// Methods are copied, so commands and shortcuts do not depend on the registry afterwards. Each
// type is walked twice, once per kind of mark: a static method with both marks becomes a command
// and a shortcut, and a non-static one is reported twice.
DevelopmentConsoleManager::DevelopmentConsoleManager(const std::set<std::string>& excludedTypes) {
    for (const auto* type : ReflectionUtilities::FindTypesOf(false)) {
        if (excludedTypes.count(type->fullName)) continue;
        auto notStatic = [&](const MethodInfo& m) {
            Platform::Debug::LogError(Replace(Replace("Method {0} in {1} is not static.", "{0}", m.name), "{1}", type->fullName));
        };
        for (const auto& m : type->methods) {
            if (!m.devOption) continue;
            if (!m.isStatic) {
                notStatic(m);
                continue;
            }
            // These keys are only for display on the entry; the second loop records what fires.
            commandInfos_.emplace_back(m.devOption->commandName, m.devOption->group, m,
                                       m.shortcut ? m.shortcut->keyCodes : std::vector<KeyCode>{});
        }
        for (const auto& m : type->methods) {
            if (!m.shortcut) continue;
            if (!m.isStatic) {
                notStatic(m);
                continue;
            }
            auto invoke = m.invoke;
            shortCutInfos_.push_back({m.shortcut->keyCodes, [invoke] {
                                          // No arguments are passed, so a parameter takes its
                                          // type's default: an int gets 0 and a string is empty.
                                          if (invoke) invoke({});
                                      }});
        }
    }
}

// ---- screen ----

CommandOption::CommandOption(std::string name) : Widget(std::move(name)) {
    button_ = &Add<Platform::Ui::Button>("Button");
    commandNameText_ = &button_->Add<Platform::Ui::Text>("CommandNameText");
    shortcutText_ = &button_->Add<Platform::Ui::Text>("ShortcutText");
    button_->onClick.AddListener([this] { Execute(); });
}

// Keeps the address of the command, which must outlive this entry. The key names are joined with
// "+", and a command without keys shows an empty shortcut text.
void CommandOption::Setup(const Command& command, DevelopmentConsolePanel& panel) {
    commandInfo_ = &command;
    panel_ = &panel;
    commandNameText_->SetText(command.Name());
    std::string keys;
    for (KeyCode k : command.KeyCodes()) keys += (keys.empty() ? "" : "+") + KeyName(k);
    shortcutText_->SetText(keys);
}

void CommandOption::Execute() {
    if (!commandInfo_) return;
    if (commandInfo_->HasNoInput()) commandInfo_->Invoke();
    else if (panel_) panel_->OpenCommandInputPromtFor(*commandInfo_);
}

OptionGroup::OptionGroup(std::string name) : Widget(std::move(name)) {
    gourpNameText_ = &Add<Platform::Ui::Text>("GroupNameText");
}

void OptionGroup::Setup(const std::string& groupName, DevelopmentConsolePanel& panel) {
    gourpNameText_->SetText(groupName);
    panel_ = &panel;
}

CommandOption& OptionGroup::AddCommand(const Command& command) {
    auto& option = Add<CommandOption>("CommandOption");
    // Setup must have run before, since the panel pointer is null until then.
    option.Setup(command, *panel_);
    return option;
}

std::vector<CommandOption*> OptionGroup::Options() const {
    std::vector<CommandOption*> out;
    for (size_t i = 0; i < ChildCount(); ++i)
        if (auto* o = dynamic_cast<CommandOption*>(&Child(i))) out.push_back(o);
    return out;
}

CommandInputPrompt::CommandInputPrompt(std::string name) : Widget(std::move(name)) {
    inputFieldsContainer_ = &Add<Platform::Ui::Widget>("InputFields");
    Add<Platform::Ui::Button>("ExecuteButton").onClick.AddListener([this] { Execute(); });
    Add<Platform::Ui::Button>("CancelButton").onClick.AddListener([this] { Cancel(); });
    SetActive(false);
}

std::string CommandInputPrompt::Placeholder(const Platform::Ui::InputField& field) {
    auto* text = field.Find<Platform::Ui::Text>("Placeholder");
    return text ? text->GetText() : std::string();
}

// Closing first removes the fields of a command that was still open. Each parameter then gets a
// field, even one of an unsupported type, so that field i belongs to parameter i when Execute
// reads them.
void CommandInputPrompt::Setup(const Command& command) {
    Close();
    command_ = &command;
    SetActive(true);
    for (const auto& p : command.Parameters()) {
        auto& field = inputFieldsContainer_->Add<Platform::Ui::InputField>("InputField");
        field.Add<Platform::Ui::Text>("Placeholder").SetText(p.name);
        switch (p.kind) {
            case ParameterKind::Int: field.SetContentType(Platform::Ui::ContentType::IntegerNumber); break;
            case ParameterKind::Float: field.SetContentType(Platform::Ui::ContentType::DecimalNumber); break;
            case ParameterKind::String: field.SetContentType(Platform::Ui::ContentType::Standard); break;
            case ParameterKind::Other: Platform::Debug::LogError(Unsupported(p)); break;
        }
        inputFields_.push_back(&field);
    }
}

// All values are gathered before the command runs, so a bad text in the last field means that
// nothing has been executed. An empty field counts as bad for a number but is a valid string.
void CommandInputPrompt::Execute() {
    if (!command_) return;
    std::vector<ArgumentValue> values;
    const auto& parameters = command_->Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        const std::string text = i < inputFields_.size() ? inputFields_[i]->GetText() : std::string();
        switch (p.kind) {
            case ParameterKind::Int: {
                auto v = ParseInt(text);
                if (!v) {
                    Platform::Debug::LogError("[DevelopmentConsole]: '" + text + "' is not a whole number for " + p.name);
                    return;
                }
                values.emplace_back(*v);
                break;
            }
            case ParameterKind::Float: {
                auto v = ParseFloat(text);
                if (!v) {
                    Platform::Debug::LogError("[DevelopmentConsole]: '" + text + "' is not a number for " + p.name);
                    return;
                }
                values.emplace_back(*v);
                break;
            }
            case ParameterKind::String: values.emplace_back(text); break;
            case ParameterKind::Other:
                Platform::Debug::LogError(Unsupported(p));
                // The empty value holds the parameter's place, so later arguments do not shift;
                // the call replaces it with a default-built object.
                values.emplace_back(std::monostate{});
                break;
        }
    }
    const Command* command = command_;
    command->Invoke(values);
    Close();
}

void CommandInputPrompt::Close() {
    // The field pointers refer to these children, so the list is cleared together with them.
    inputFieldsContainer_->DestroyChildren();
    inputFields_.clear();
    command_ = nullptr;
    SetActive(false);
}

DevelopmentConsolePanel::DevelopmentConsolePanel(std::string name) : Widget(std::move(name)) {
    devButton_ = &Add<Platform::Ui::Button>("DevButton");
    devButton_->Add<Platform::Ui::Text>("DevButtonText").SetText("Dev");
    devButton_->onClick.AddListener([this] { Toggle(); });
    toolsPanel_ = &Add<Platform::Ui::Widget>("ToolsPanel");
    groupsContainer_ = &toolsPanel_->Add<Platform::Ui::Widget>("Groups");
    commandInputPrompt_ = &Add<CommandInputPrompt>("CommandInputPrompt");
    toolsPanel_->SetActive(false);
}

DevelopmentConsolePanel::~DevelopmentConsolePanel() = default;

void DevelopmentConsolePanel::Init(std::shared_ptr<DevelopmentConsoleManager> manager) {
    // This can free the previous manager and its commands. The prompt and the old entries still
    // point at those, so both are emptied below before new entries are made.
    developmentConsoleManager_ = std::move(manager);
    errorListener_.Reset([this](const std::string& c, const std::string& s, LogType t) { CheckForErros(c, s, t); });
    commandInputPrompt_->Close();
    groupsContainer_->DestroyChildren();
    CreateCommandButtons();
}

void DevelopmentConsolePanel::CreateCommandButtons() {
    if (!developmentConsoleManager_) return;
    // The map sorts by name, so this list keeps the order in which groups first appear. Commands
    // of groups B, A, B give an entry B with two commands, then A with one.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const Command*>> byGroup;
    for (const auto& c : developmentConsoleManager_->Commands()) {
        if (!byGroup.count(c.Group())) order.push_back(c.Group());
        byGroup[c.Group()].push_back(&c);
    }
    for (const auto& group : order) {
        auto& entry = groupsContainer_->Add<OptionGroup>("OptionGroup");
        entry.Setup(group, *this);
        for (const auto* c : byGroup[group]) entry.AddCommand(*c);
    }
}

std::vector<OptionGroup*> DevelopmentConsolePanel::Groups() const {
    std::vector<OptionGroup*> out;
    for (size_t i = 0; i < groupsContainer_->ChildCount(); ++i)
        if (auto* g = dynamic_cast<OptionGroup*>(&groupsContainer_->Child(i))) out.push_back(g);
    return out;
}

void DevelopmentConsolePanel::Toggle() {
    // The state changes before the callbacks run, so they see the panel as it now is.
    toolsPanel_->SetActive(!toolsPanel_->ActiveSelf());
    if (toolsPanel_->ActiveSelf()) {
        if (onToolsPanelOpened) onToolsPanelOpened();
    } else if (onToolsPanelClosed) {
        onToolsPanelClosed();
    }
}

void DevelopmentConsolePanel::OpenCommandInputPromtFor(const Command& command) { commandInputPrompt_->Setup(command); }

void DevelopmentConsolePanel::CheckForErros(const std::string&, const std::string&, LogType type) {
    if ((type == LogType::Error || type == LogType::Exception) && onErrorDetected) onErrorDetected();
}

// Every key must be down and at least one must have gone down in this frame. With LeftControl
// held, pressing Q gives true; in the next frame both are merely held and the result is false, so
// holding a chord does not repeat it.
bool DevelopmentConsolePanel::ArePressed(const std::vector<KeyCode>& keyCodes, const Keyboard& keyboard) {
    if (keyCodes.empty()) return false;
    bool anyNew = false;
    for (KeyCode k : keyCodes) {
        if (!keyboard.GetKey(k) && !keyboard.GetKeyDown(k)) return false;
        anyNew = anyNew || keyboard.GetKeyDown(k);
    }
    return anyNew;
}

void DevelopmentConsolePanel::Update(const Keyboard& keyboard) {
    if (!developmentConsoleManager_) return;
    // Every match fires, whether or not the tools panel is open. A shortcut on Q alone also fires
    // when LeftControl and Q complete a longer one.
    for (const auto& s : developmentConsoleManager_->Shortcuts())
        if (ArePressed(s.keyCodes, keyboard)) s.Invoke();
}

}  // namespace Devtools::Dev
