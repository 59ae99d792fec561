#pragma once

// The name of the desktop entry file an install puts under share/applications: the
// desktop entry's id (cmake/AppId.cmake, passed in by the build) and ".desktop".
inline constexpr char16_t kDesktopEntryFileName[] = u"" SORUVEKA_APP_ID ".desktop";
