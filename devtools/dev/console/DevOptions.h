#pragma once
// Developer builds only. Console operations are declared on option-definition types (derived
// from DevelopmentOptionsDefinition) and recorded by PV_DEV_OPTIONS: per type, by its full
// name, its marked operations in declaration order, each with its parameters' names and
// types. There is no reflection: what the macro records is what the console discovers.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "devtools/dev/console/KeyCodes.h"

namespace Devtools::Dev {

// Abstract base of option-definition types; it has no members.
class DevelopmentOptionsDefinition {
public:
    virtual ~DevelopmentOptionsDefinition() = 0;
};
inline DevelopmentOptionsDefinition::~DevelopmentOptionsDefinition() = default;

struct DevOptionAttribute {
    std::string group;
    std::string commandName;
};

struct ShortCutAttribute {
    std::vector<KeyCode> keyCodes;
};

enum class ParameterKind { Int, Float, String, Other };

struct ParameterInfo {
    std::string name;
    ParameterKind kind = ParameterKind::Other;
    std::string typeName;  // "int", "float", "string" or the type's own name
};

// One argument of an invocation; empty for a parameter of an unsupported type.
using ArgumentValue = std::variant<std::monostate, int, float, std::string>;

struct MethodInfo {
    std::string name;
    std::string declaringType;
    bool isStatic = true;
    std::vector<ParameterInfo> parameters;
    std::function<void(const std::vector<ArgumentValue>&)> invoke;
    std::optional<DevOptionAttribute> devOption;
    std::optional<ShortCutAttribute> shortcut;
};

struct OptionTypeInfo {
    std::string fullName;
    bool isAbstract = false;
    std::vector<MethodInfo> methods;
};

// The recorded option-definition types, in registration order.
class DevOptionsRegistry {
public:
    static const std::vector<OptionTypeInfo>& Types();
    static void Add(OptionTypeInfo type);
    // The type of that full name, or null (ReflectionUtilities.GetType).
    static const OptionTypeInfo* Find(const std::string& fullName);
    // Replaces the recorded types until the guard dies (tests).
    class Override {
    public:
        explicit Override(std::vector<OptionTypeInfo> types);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::vector<OptionTypeInfo> saved_;
    };
};

namespace OptionDetail {

template <typename A>
ParameterInfo Parameter(const std::string& name) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, int>) return {name, ParameterKind::Int, "int"};
    else if constexpr (std::is_same_v<T, float>) return {name, ParameterKind::Float, "float"};
    else if constexpr (std::is_same_v<T, std::string>) return {name, ParameterKind::String, "string"};
    else return {name, ParameterKind::Other, typeid(T).name()};
}

template <typename A>
std::remove_cvref_t<A> Argument(const ArgumentValue& v) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
        if (auto* p = std::get_if<T>(&v)) return *p;
        return T{};
    } else {
        return T{};
    }
}

template <typename... A, size_t... I>
void Call(void (*f)(A...), const std::vector<ArgumentValue>& args, std::index_sequence<I...>) {
    f(Argument<A>(I < args.size() ? args[I] : ArgumentValue())...);
}

}  // namespace OptionDetail

// A static operation: its parameters' names in order.
// "Ns::Type::Run" -> "Run".
inline std::string ShortName(const std::string& name) {
    const size_t at = name.rfind("::");
    return at == std::string::npos ? name : name.substr(at + 2);
}

template <typename... A>
MethodInfo StaticMethod(std::string name, void (*f)(A...), std::vector<std::string> parameterNames = {}) {
    MethodInfo m;
    m.name = ShortName(name);
    parameterNames.resize(sizeof...(A));
    size_t i = 0;
    (m.parameters.push_back(OptionDetail::Parameter<A>(parameterNames[i++])), ...);
    m.invoke = [f](const std::vector<ArgumentValue>& args) { OptionDetail::Call(f, args, std::index_sequence_for<A...>{}); };
    return m;
}

// An instance operation: recorded so that discovery can refuse it, never run.
template <typename T, typename... A>
MethodInfo InstanceMethod(std::string name, void (T::*)(A...), std::vector<std::string> parameterNames = {}) {
    MethodInfo m;
    m.name = ShortName(name);
    m.isStatic = false;
    parameterNames.resize(sizeof...(A));
    size_t i = 0;
    (m.parameters.push_back(OptionDetail::Parameter<A>(parameterNames[i++])), ...);
    return m;
}

inline MethodInfo Marked(MethodInfo m, std::optional<DevOptionAttribute> devOption,
                         std::optional<ShortCutAttribute> shortcut = std::nullopt) {
    m.devOption = std::move(devOption);
    m.shortcut = std::move(shortcut);
    return m;
}

}  // namespace Devtools::Dev

// Records an option-definition type with its marked operations, in declaration order:
//   PV_DEV_OPTIONS(MyOptions, Ns::MyOptions,
//       PV_DEV_OPTION("Group", "Label", Ns::MyOptions::Run),
//       PV_DEV_OPTION_ARGS("Group", "Label", Ns::MyOptions::Load, "value"),
//       PV_DEV_SHORTCUT(Ns::MyOptions::Quick, KeyCode::LeftControl, KeyCode::Q))
// at global scope; the type's full name is the spelling given. The types are recorded in the
// order of the list in OptionDefinitions.cpp, which names every tag.
#define PV_DEV_OPTION(group, label, fn)                                                  \
    ::Devtools::Dev::Marked(::Devtools::Dev::StaticMethod(#fn, &fn),                     \
                            ::Devtools::Dev::DevOptionAttribute{group, label})
#define PV_DEV_OPTION_ARGS(group, label, fn, ...)                                        \
    ::Devtools::Dev::Marked(::Devtools::Dev::StaticMethod(#fn, &fn, {__VA_ARGS__}),      \
                            ::Devtools::Dev::DevOptionAttribute{group, label})
#define PV_DEV_SHORTCUT(fn, ...)                                                         \
    ::Devtools::Dev::Marked(::Devtools::Dev::StaticMethod(#fn, &fn), std::nullopt,       \
                            ::Devtools::Dev::ShortCutAttribute{{__VA_ARGS__}})
#define PV_DEV_OPTIONS(Tag, Type, ...)                                                   \
    static_assert(std::is_base_of_v<::Devtools::Dev::DevelopmentOptionsDefinition, Type>, \
                  #Type " must derive from DevelopmentOptionsDefinition");               \
    ::Devtools::Dev::OptionTypeInfo PvDevOptions_##Tag() {                               \
        ::Devtools::Dev::OptionTypeInfo t{#Type, std::is_abstract_v<Type>, {__VA_ARGS__}}; \
        for (auto& m : t.methods) m.declaringType = #Type;                               \
        return t;                                                                        \
    }
#define PV_DEV_OPTIONS_DECLARE(Tag) ::Devtools::Dev::OptionTypeInfo PvDevOptions_##Tag()
