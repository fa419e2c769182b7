#ifndef AXIS_GROUP_ENGRAVER_HH
#define AXIS_GROUP_ENGRAVER_HH

#include "engraver.hh"
#include "moment.hh"

#include <optional>
#include <vector>

class Spanner;

// Puts every grob of its context, and of the contexts below, into one
// vertical group.
class Axis_group_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Axis_group_engraver);

public:
  bool must_be_last () const override { return true; }
  void initialize () override;
  void finalize () override;
  void acknowledge_grob (Grob_info info) override;
  void process_music ();
  void process_acknowledged ();

protected:
  virtual Spanner *get_spanner ();
  virtual void add_element (Grob *g);

  bool active_ = false;
  Spanner *vertical_group_ = nullptr;
  // keepAliveInterfaces of this time step.
  SCM keep_alive_interfaces_ = SCM_EOL;
  std::vector<Grob *> pending_elements_;
  // The moment of the last musical item added (a note's column).
  std::optional<Moment> last_musical_;
  bool reported_no_column_ = false;
};

#endif // AXIS_GROUP_ENGRAVER_HH
