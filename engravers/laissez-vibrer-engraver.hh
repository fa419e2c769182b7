#ifndef LAISSEZ_VIBRER_ENGRAVER_HH
#define LAISSEZ_VIBRER_ENGRAVER_HH

#include "engraver.hh"

class Item;

// Gives each requested note head a tie that ends in the air; the ties
// of one step share a column.
class Laissez_vibrer_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Laissez_vibrer_engraver);

public:
  void listen_laissez_vibrer (Stream_event *ev);
  void acknowledge_note_head (Grob_info info);
  void stop_translation_timestep ();

protected:
  virtual bool is_my_event_class (Stream_event *ev);
  virtual Item *make_my_tie (SCM cause);
  virtual Item *make_my_column (SCM cause);

private:
  Stream_event *semi_tie_event_ = nullptr;
  Item *semi_tie_column_ = nullptr;
};

#endif // LAISSEZ_VIBRER_ENGRAVER_HH
