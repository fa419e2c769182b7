#ifndef SEQUENTIAL_ITERATOR_HH
#define SEQUENTIAL_ITERATOR_HH

#include "music-iterator.hh"

// Plays a list of music one element after the other; grace notes ahead
// end the element before them early.
class Sequential_iterator : public Music_iterator
{
public:
  char const *class_name () const override { return "Sequential_iterator"; }
  Moment pending_moment () const override;
  bool run_always () const override;
  void process (Moment m) override;
  void derived_mark () const override;
  void derived_substitute (Context *from, Context *to) override;
  void create_children () override;
  void create_contexts () override;
  void do_quit () override;
  virtual SCM get_music_list () const;
  virtual void next_element ();

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

protected:
  // The grace look-ahead over the coming elements.
  struct Lookahead
  {
    Moment position;
    Moment last_start = Moment (-1);
    // Whether the element at last start has main time (is no grace group).
    bool last_has_main = false;
    SCM cursor = SCM_EOL;
    Moment fixup_start;
    Moment fixup_length;
    Rational fixup_grace_start;
    bool has_fixup = false;

    void look_ahead ();
    bool fixup_at (Moment const &m) const
    {
      return has_fixup && fixup_start == m;
    }
  };

  // The cursor's lazy tail produced, and its first music made current.
  void start_cursor (bool fresh);
  Music_iterator *child () const { return unsmob<Music_iterator> (child_); }

  SCM child_ = SCM_EOL;
  Moment here_;
  SCM cursor_ = SCM_EOL;
  Lookahead lookahead_;
  bool not_yet_processed_ = true;
};

#endif // SEQUENTIAL_ITERATOR_HH
