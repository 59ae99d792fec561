#pragma once

// The desktop entry's id, set in cmake/AppId.cmake and passed in by the build.
inline constexpr char16_t kAppId[] = u"" SORUVEKA_APP_ID;
// The name of the desktop entry file an install puts under share/applications.
inline constexpr char16_t kDesktopEntryFileName[] = u"" SORUVEKA_APP_ID ".desktop";
