#ifndef STAFF_PERFORMER_HH
#define STAFF_PERFORMER_HH

// Forgets the channel numbering of every staff performer: the score
// performer calls it whenever it makes a performance, so that each
// request numbers from channel 0 even after an interpretation cut short.
void reset_staff_performer_channels ();

#endif // STAFF_PERFORMER_HH
