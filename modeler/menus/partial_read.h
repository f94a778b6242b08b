// A model file read only in part, as Open and the object Add take it: a read
// cut short by a bad number or by the end of the file gives what the reading
// rules give (the values before the fault as written, every later value 0),
// and the command says so in the status line. Only what the tables cannot
// take, or a fault the file itself holds, refuses the file whole.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/model_file.h"

namespace grani {

// True when the file is refused whole: counts over the tables, a face of more
// than six indices, or an index outside 1..N written in the file. An index
// that reads as 0 only because the file was cut short before it is what the
// rules give, not a refusal.
bool refusedWhole(const ModelRead& read);

// The read as the rules complete it: where the reader stopped at an index
// the cut made 0, the faces are as read and every cull mark is 0.
ModelRead completedAsRead(ModelRead read);

// "NAME read in part: bad number" or "NAME read in part: file ends early"
// (CP866); empty for a read that is whole.
std::string partReadMessage(std::string_view name, const ModelRead& read);

}  // namespace grani
