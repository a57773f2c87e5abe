#pragma once

namespace quelvo {

// Where TZ is unset, the C library looks at the system's time zone file
// again on every conversion to local time (a file status call each time),
// and a month of a report converts tens of thousands of dates: a third of
// the time to its first page. Naming the system's own file in TZ keeps the
// zone the system's and has it read once. Called first thing by a program,
// before any local time is converted; a TZ already set is left as it is.
void FixaFusoHorarioDoSistema();

} // namespace quelvo
