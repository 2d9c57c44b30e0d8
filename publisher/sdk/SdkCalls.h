#pragma once

#include <string>
#include <vector>

namespace PublisherSdk {

/// What the stand-in SDK clients were asked, in order ("MaxSdk.SetSdkKey", "FB.Init", ...), so that
/// tests and tools can see the start-up's call order. The stand-ins reach no network.
std::vector<std::string>& SdkCalls();

/// Forgets every call, setting, subscriber and initialised state of the stand-ins, as a new process
/// would start.
void ResetSdks();

}  // namespace PublisherSdk
