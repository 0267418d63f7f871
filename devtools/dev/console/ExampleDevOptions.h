#pragma once
// Developer builds only: the console library's example option set.
#include "devtools/dev/console/DevOptions.h"

namespace Devtools::Dev {

class ExampleDevOptions1 : public DevelopmentOptionsDefinition {
public:
    static void Option1();
    static void LoadLevel(int value);
};

class ExampleDevOptions2 : public DevelopmentOptionsDefinition {
public:
    static void Option1();
};

}  // namespace Devtools::Dev
