#pragma once

#include "profile/ProfileStore.h"

#include <QString>

// The common causes of a failed save in the user's words, by the errno of the
// failing call; an empty text for any other cause (and for 0, unknown).
QString saveFailureCause(int systemError);

// The whole text of the box that reports a failed save, CR LF line breaks: what
// failed, the file (where there is one to name), the cause in Japanese where it is a common one followed by
// the system's own text, and that the values still apply to the next draw.
QString saveFailureText(const SaveResult& result);
