#pragma once
// The developer tools' installers, registered by name with the application's others:
// "LogCollector_ServiceInstaller" (the log collector, registered while log sending is active),
// "LogSaver_ServiceInstaller" (the log saver, inactive unless its setting turns it on) and, in
// developer builds only, "DeveloperConsole_ServiceInstaller".
namespace Devtools {

void RegisterDevtoolsInstallers();

}  // namespace Devtools
