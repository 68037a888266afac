// Message queue pieces shared by the files of this layer.
#pragma once

namespace uao::user::detail {

// How many fetches may find nothing once input ran out and nothing is left to end.
int IdleFetchLimit();
// A new input source starts the count of idle fetches afresh.
void ResetIdleFetches();

}  // namespace uao::user::detail
