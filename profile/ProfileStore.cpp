#include "profile/ProfileStore.h"
#include "app/AppState.h"
// STUB
QString AppPathFromFolder(const QString& folder) { return folder; }
QString FindProfileFile(const QString&) { return QString(); }
ProfileTexts ReadProfileFile(const QString&) { return ProfileTexts{}; }
SaveResult WriteProfileFile(const QString& path, const ProfileTexts&) { return SaveResult{false, path, QString()}; }
void LoadProfile(ModMain& m) { m.File_Data = ProfileTexts{}; m.Prof_Data = m.File_Data; }
void ApplyProfile(ModMain& m, const ProfileTexts& v) { m.Prof_Data = v; }
SaveResult SaveProfile(ModMain& m, const ProfileTexts& v) { m.Prof_Data = v; return SaveResult{}; }
