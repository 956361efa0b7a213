#pragma once
// The distribution-channel rules of the hub pages, for code that cannot include the app configuration
// next to the language state (both declare a language enumeration of their own).

namespace orvo::shell {

// The GOOGLE channel.
bool IsGoogleChannel();
// The GOOGLE and APPLE channels: the overseas store builds.
bool IsStoreChannel();

}  // namespace orvo::shell
