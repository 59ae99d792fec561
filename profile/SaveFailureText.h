#pragma once

#include "profile/ProfileStore.h"
#include "profile/SaveFailure.h"

#include <QString>

// Why a save failed, in the user's words; an empty text for None.
QString saveFailureCause(SaveFailure failure);

// The whole text of the box that reports a failed save, CR LF line breaks: what
// failed, the file (where there is one to name), the cause in Japanese, then the
// system's own text where it gave one, and that the values still apply to the next
// draw. For a value the file cannot carry, `fieldCaption` names its field as the
// window shows it (the field's number when empty), with the value and the character.
QString saveFailureText(const SaveResult& result, const QString& fieldCaption = QString());
