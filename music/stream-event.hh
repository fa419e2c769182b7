#ifndef STREAM_EVENT_HH
#define STREAM_EVENT_HH

#include "diagnostics.hh"
#include "prob.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Input;

// The message that music and contexts send to translators: a property
// object whose `class' lists the event classes it belongs to.
class Stream_event : public Prob, public Diagnostics
{
public:
  Stream_event ();
  Stream_event (SCM event_class, SCM immutable_props);
  Stream_event (SCM class_name, Input const *origin);
  Stream_event (Stream_event const &src) = default;

  char const *class_name () const override { return "Stream_event"; }
  SCM copy_mutable_properties () const override;
  virtual Stream_event *clone () const { return new Stream_event (*this); }
  Input const *origin () const override;

  void set_spot (Input const *origin);
  bool internal_in_event_class (SCM class_name) const;
  void make_transposable ();

  VO_DECLARE_SCHEME_CALLBACK (undump, (SCM data));
  VO_DECLARE_SCHEME_CALLBACK (dump, (SCM event));
};

#define in_event_class(e, c) ((e)->internal_in_event_class (vo_symbol2scm (c)))

// A copy of M in which every event and pair is new.
SCM vo_event_deep_copy_value (SCM m);

// Warns, on both events, that NEW conflicts with HELD and is dropped;
// nothing when NEW is null or equal to HELD.
void warn_reassign_event_ptr (Stream_event &held, Stream_event *new_event);

// One element per note: its own articulation of the class NAME, else the
// next of ARTICULATIONS (the last one serving the rest), else '().
SCM articulation_list (std::vector<Stream_event *> const &notes,
                       std::vector<Stream_event *> const &articulations,
                       char const *name);

#endif // STREAM_EVENT_HH
