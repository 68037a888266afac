// Message queue pieces shared by the files of this layer.
#pragma once

namespace uao::user::detail {

// How many fetches may find nothing once input ran out and nothing is left to end.
int IdleFetchLimit();

}  // namespace uao::user::detail
