#ifndef BEAM_FINISH_HH
#define BEAM_FINISH_HH

class Beaming_pattern;
struct Beaming_options;
class Spanner;

// A beam that an engraver has ended: a beam of one stem ends where it
// starts, and the stems get their counts from the resolved PATTERN (none
// without one).
void finish_beam (Spanner *beam, Beaming_pattern *pattern,
                  Beaming_options const &options);

#endif // BEAM_FINISH_HH
