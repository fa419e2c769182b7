#ifndef CHANGE_ITERATOR_HH
#define CHANGE_ITERATOR_HH

#include "music-wrapper-iterator.hh"

#include <string>

// A context change: moves the context below the nearest enclosing one of
// a type to another context of that type.
class Change_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override { return "Change_iterator"; }
  void process (Moment m) override;
  // Moves on behalf of ITER; a reason for the caller to report when
  // nothing could be done, else "" (also after a warning of its own).
  static std::string change_to (Music_iterator &iter, SCM to_type,
                                std::string const &to_id);
  void error (std::string const &reason);

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

// Plays its element and makes the changes of a timed list as time passes.
class Change_sequence_iterator : public Music_wrapper_iterator
{
public:
  Moment pending_moment () const override;
  void process (Moment m) override;
  void create_children () override;
  void derived_mark () const override
  {
    scm_gc_mark (change_list_);
    Music_wrapper_iterator::derived_mark ();
  }
  virtual void change_to (std::string const &id) = 0;

private:
  SCM change_list_ = SCM_EOL;
};

#endif // CHANGE_ITERATOR_HH
