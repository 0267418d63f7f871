// Wallet replies: any text is read or dropped whole, and what is read fits the wallet and
// initialises it without a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/economy/PlayerAssets.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Controllers = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Empty when the reply is refused as a whole; nothing is then converted.
    auto dto = Controllers::ReadInventoryDto(Foundation::JsonNode::ParseJsonString(text));
    if (!dto) return 0;
    Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main::InventoryWalletContainer wallet;
    auto currencies = Controllers::CurrencyAdapter::Convert(dto->Wallet);
    // Inventory tokens join the wallet's own currencies in one list, so the container is
    // initialised once with both.
    for (auto& token : Controllers::CurrencyAdapter::Convert(dto->Asset.InventoryTokens)) currencies.push_back(token);
    // Counted before the move below, after which the vector's size can no longer be relied on.
    const size_t count = currencies.size();
    wallet.InitializeCurrencies(std::move(currencies));
    // The container must keep one entry for each one given: with 2 wallet currencies and 3 tokens
    // it has to return 5, so dropping or merging entries aborts.
    if (wallet.RetrieveAllCurrencies().size() != count) std::abort();
    Controllers::AssetAdapter::Convert(dto->Asset);
    return 0;
}
