/*
 * Passes the current match's identifier to the activation and communication chat services. Both
 * Configure methods go through one helper, which reads the id, cuts it and turns any exception
 * into a log entry.
 */
#include "match/rules/CustomChatConfigurations.h"

#include <exception>
#include <stdexcept>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

// An id such as "abc.nakama1" becomes "abc".
std::string MatchUuidOf(std::string_view matchId)
{
    const auto cut = matchId.find(".nakama");
    return std::string(cut == std::string_view::npos ? matchId : matchId.substr(0, cut));
}

namespace {

// A template, because the two service interfaces share no base class, only a SetMatchId of the
// same form.
template <typename Service>
void SetMatchUuid(const MatchIdSource& source, Service& service, const char* configuration, const char* where)
{
    try {
        // An empty source takes the same logging path as one that throws. The id is fetched before
        // the service is touched, so a failed read leaves the service as it was.
        if (!source) throw std::runtime_error("no matchmaker to read the match id from");
        const std::string matchId = source();
        service.SetMatchId(MatchUuidOf(matchId));
        Debug::Log("Match uuid has been set to " + matchId + " in " + where + " management configuration.");
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[") + configuration + "] match uuid not set: " + e.what());
    } catch (...) {
        // Catches thrown objects that do not derive from std::exception, which carry no message to
        // log.
        Debug::LogError(std::string("[") + configuration + "] match uuid not set");
    }
}

}  // namespace

void CustomChatActivationManagementConfiguration::Configure(IChatActivationManagementService& service)
{
    SetMatchUuid(matchIdSource, service, "CustomChatActivationManagementConfiguration", "activation");
}

void CustomChatCommunicationManagementConfiguration::Configure(IChatCommunicationManagementService& service)
{
    SetMatchUuid(matchIdSource, service, "CustomChatCommunicationManagementConfiguration", "communication");
}

}  // namespace BoardGame::Logic
