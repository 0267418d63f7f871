// `pardavel devtools console`: the developer console in a terminal, over the same manager and
// panel: lists the groups, then runs commands by name (one a line), asking for their
// arguments by the prompt's placeholders. Ends at the end of input or on "quit".
#include <iostream>
#include <string>

#include "devtools/dev/DevScenes.h"
#include "devtools/dev/DeveloperSettings.h"
#include "devtools/dev/console/DevelopmentConsoleInitializers.h"
#include "foundation/ConfigurationManager.h"
#include "foundation/ServiceLocator.h"

namespace Devtools::Dev {

namespace {

void PrintGroups(DevelopmentConsolePanel& panel, std::ostream& out) {
    for (auto* group : panel.Groups()) {
        out << group->GroupName() << "\n";
        for (auto* option : group->Options()) {
            out << "  " << option->CommandNameText();
            if (!option->ShortcutText().empty()) out << "  [" << option->ShortcutText() << "]";
            out << "\n";
        }
    }
}

// The name must match exactly, case included. If two options share a name, the first in group
// order is taken; null means that none matched.
CommandOption* FindOption(DevelopmentConsolePanel& panel, const std::string& name) {
    for (auto* group : panel.Groups())
        for (auto* option : group->Options())
            if (option->CommandNameText() == name) return option;
    return nullptr;
}

// Returns 2 for unexpected arguments, 1 when the console is turned off and 0 after a normal end.
int RunConsole(const std::vector<std::string>& args, DevSceneIo& io) {
    if (!args.empty()) {
        io.err << "usage: pardavel devtools console  (command names on standard input)\n";
        return 2;
    }
    const auto settings = DeveloperSettings::Load();
    auto configurations = std::make_shared<Foundation::ConfigurationManager>();
    Foundation::ServiceLocator::Register(configurations);
    auto configuration = std::make_shared<DevelopmentConsoleConfiguration>();
    configuration->isEnabled = settings.consoleEnabled;
    configuration->typeNameOfOptionsDefinitionsToExclude = settings.excludedOptionTypes;
    // Handed over as a Configurer of the initializer, not under its concrete type, and before
    // Init() is called.
    configurations->Register(std::static_pointer_cast<Foundation::Configurer<CofigurableDevelopmentConsoleInitilizer>>(configuration));
    // Declared before the initializer that is given it, so it is destroyed after it.
    DevelopmentConsolePanel panel;
    CofigurableDevelopmentConsoleInitilizer initializer(panel);
    initializer.Init();
    // Tested after Init() and on the initializer itself, not on the loaded settings.
    if (!initializer.isEnabled) {
        io.err << "pardavel: devtools: the console is turned off by the developer configuration\n";
        return 1;
    }
    panel.Toggle();  // the command buttons are on the tools panel
    PrintGroups(panel, io.out);
    std::string line;
    // The comma operator prints and flushes the prompt before every read, and the result of
    // getline decides whether the loop goes on.
    while (io.out << "> " << std::flush, std::getline(io.in, line)) {
        if (line == "quit") break;
        if (line.empty()) continue;
        auto* option = FindOption(panel, line);
        if (!option) {
            io.out << "no command '" << line << "'\n";
            continue;
        }
        // Commands run through their button's click, the same way as in the panel. If no prompt is
        // active afterwards there are no arguments to ask for, and the next name is read.
        option->ButtonWidget().Click();
        auto& prompt = panel.Prompt();
        if (!prompt.ActiveSelf()) continue;
        // Values are read one a line in field order, so piped input must list a command's
        // arguments right after its name.
        for (auto* field : prompt.InputFields()) {
            io.out << CommandInputPrompt::Placeholder(*field) << ": " << std::flush;
            std::string value;
            if (!std::getline(io.in, value)) break;
            field->SetText(value);
        }
        prompt.Execute();
        // A prompt still active after Execute() is taken as a failed parse. It is cancelled so
        // that the next command's check does not find it active.
        if (prompt.ActiveSelf()) {
            io.out << "not run: an argument did not parse\n";
            prompt.Cancel();
        }
    }
    io.out << "\n";
    return 0;
}

}  // namespace

// Makes the scene available under the name "console"; RunConsole runs only when that scene is
// chosen.
void RegisterConsoleScene() {
    DevScenes::Register("console", "the developer console in this terminal", RunConsole);
}

}  // namespace Devtools::Dev
