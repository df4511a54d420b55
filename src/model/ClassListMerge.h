#pragma once

#include "core/Bytes.h"

#include <vector>

// The class list another program changed, with this window's own changes applied to it: the
// names in `mine` beyond those in `base` are added to `theirs`, the names in `base` that `mine`
// no longer holds are taken out of it. Names count as a multiset (a list may name a class twice);
// a name taken out that `theirs` no longer holds is passed over. The order is `theirs`, then the
// additions: the class list sorts them anyway.
std::vector<Bytes> mergeClassList(const std::vector<Bytes>& base, const std::vector<Bytes>& mine,
                                  std::vector<Bytes> theirs);
