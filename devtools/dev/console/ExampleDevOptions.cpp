/*
 * Gives the console two small option sets whose methods each write one log line. The registrations
 * below stand outside the namespace, so they spell out full class names, and their tags match
 * those OptionDefinitions.cpp declares and lists. LoadLevel is the one option that takes an
 * argument.
 */
#include "devtools/dev/console/ExampleDevOptions.h"

#include "platform/core/Debug.h"

namespace Devtools::Dev {

void ExampleDevOptions1::Option1() { Platform::Debug::Log("ExampleDevOptions1:Option1"); }
void ExampleDevOptions1::LoadLevel(int value) { Platform::Debug::Log("ExampleDevOptions1:Option1:" + std::to_string(value)); }
void ExampleDevOptions2::Option1() { Platform::Debug::Log("ExampleDevOptions2:Option3"); }

}  // namespace Devtools::Dev

PV_DEV_OPTIONS(ExampleDevOptions1, Devtools::Dev::ExampleDevOptions1,
               PV_DEV_OPTION("Example DevOptions 1", "Option1", Devtools::Dev::ExampleDevOptions1::Option1),
               PV_DEV_OPTION_ARGS("Example DevOptions 1", "Option2", Devtools::Dev::ExampleDevOptions1::LoadLevel, "value"))
PV_DEV_OPTIONS(ExampleDevOptions2, Devtools::Dev::ExampleDevOptions2,
               PV_DEV_OPTION("Example DevOptions 2", "Option3", Devtools::Dev::ExampleDevOptions2::Option1))
