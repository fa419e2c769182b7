#include "context-test.hh"

#include "music-iterator.hh"
#include "music.hh"
#include "scheme-test.hh"

#include <string>
#include <vector>

namespace
{
// Runs always with nothing pending; notes its processings and its quit.
class Always_iterator : public Music_iterator
{
public:
  bool run_always () const override { return true; }
  void process (Moment) override { processed_++; }
  void do_quit () override { quit_++; }
  static int processed_;
  static int quit_;
};
int Always_iterator::processed_ = 0;
int Always_iterator::quit_ = 0;

SCM
make_always ()
{
  return (new Always_iterator)->unprotect_self ();
}

class Iterator_tree_test : public Context_test
{
protected:
  void SetUp () override
  {
    Context_test::SetUp ();
    static bool const done = [] {
      scm_c_define_gsubr ("test-always-iterator", 0, 0, 0,
                          reinterpret_cast<scm_t_subr> (make_always));
      eval_string ("(define (note log) (make-music 'NoteEvent 'duration"
                   " (vo:make-duration log) 'pitch (vo:make-pitch 0 0)))");
      return true;
    }();
    (void) done;
  }
  // The iterator of the music that EXPR makes, attached to a fresh score.
  Music_iterator *attached (char const *expr)
  {
    it_ = Music_iterator::get_static_get_iterator (
      unsmob<Music> (eval_string (expr)));
    scm_c_define ("it", it_);
    Music_iterator *i = unsmob<Music_iterator> (it_);
    i->init_context (unsmob<Context> (eval_string ("(fresh-tree)")));
    return i;
  }
  // Plays I to its end: the moments it reported, in order.
  static std::vector<std::string> play (Music_iterator *i)
  {
    std::vector<std::string> moments;
    while (i->ok () && moments.size () < 20)
      {
        Moment const m = i->pending_moment ();
        moments.push_back (m.to_string ());
        i->process (m);
      }
    i->quit ();
    return moments;
  }

  SCM it_ = SCM_EOL;
};

using Moments = std::vector<std::string>;

// A note, a grace note and a note: the grace note takes its time before
// the main moment of the note it precedes.
TEST_F (Iterator_tree_test, grace_look_ahead)
{
  Music_iterator *i = attached (
    "(make-music 'SequentialMusic 'elements (list (note 2)"
    " (make-music 'GraceMusic 'element (make-music 'SequentialMusic"
    "   'elements (list (note 4))))"
    " (note 2)))");
  EXPECT_EQ (play (i), (Moments {"0", "1/4G-1/16", "1/4", "1/2"}));

  // Grace notes first: a negative grace start and no fix-up.
  i = attached ("(make-music 'SequentialMusic 'elements (list"
                " (make-music 'GraceMusic 'element (make-music 'SequentialMusic"
                "   'elements (list (note 3) (note 3))))"
                " (note 2)))");
  EXPECT_EQ (play (i), (Moments {"0G-1/4", "0G-1/8", "0", "1/4"}));
}

// A child that runs always keeps its group only while the others play.
TEST_F (Iterator_tree_test, run_always_child_ends_with_the_group)
{
  Always_iterator::processed_ = Always_iterator::quit_ = 0;
  Music_iterator *i = attached (
    "(make-music 'SimultaneousMusic 'elements (list"
    " (make-music 'Music 'length (vo:make-moment 1/4))"
    " (make-music 'Music 'iterator-ctor test-always-iterator)))");
  EXPECT_EQ (play (i), (Moments {"0", "1/4"}));
  EXPECT_EQ (Always_iterator::processed_, 2);
  EXPECT_EQ (Always_iterator::quit_, 1);
  EXPECT_EQ (written (it_), "#<Simultaneous_music_iterator>");
}

// One build of an iterator tree asks each length once, however many
// levels want it; the next build asks again, so that changed music is
// seen.
TEST_F (Iterator_tree_test, lengths_remembered_for_one_build)
{
  eval_string ("(define asked 0)");
  eval_string ("(define inner (vo:make-music (list '(name . Music)"
               " '(types music) (cons 'length-callback (lambda (m)"
               " (set! asked (1+ asked)) (vo:make-moment 1))))))");
  eval_string ("(define outer (make-music 'SequentialMusic 'elements"
               " (list inner (note 1))))");
  Music *outer = unsmob<Music> (eval_string ("outer"));
  SCM it = Music_iterator::get_static_get_iterator (outer);
  EXPECT_EQ (unsmob<Music_iterator> (it)->music_get_length ().to_string (),
             "3/2");
  EXPECT_EQ (written (eval_string ("asked")), "1");
  it = Music_iterator::get_static_get_iterator (outer);
  EXPECT_EQ (written (eval_string ("asked")), "2");

  // A duration changed between builds: the default length follows it.
  eval_string ("(vo:music-set-property! (cadr (vo:music-property outer"
               " 'elements)) 'duration (vo:make-duration 0))");
  it = Music_iterator::get_static_get_iterator (outer);
  EXPECT_EQ (unsmob<Music_iterator> (it)->music_get_length ().to_string (),
             "2");
  scm_remember_upto_here_1 (it);
}

// Printed names of the iterators the music types choose.
TEST_F (Iterator_tree_test, class_names)
{
  EXPECT_EQ (written (eval_string (
               "(map (lambda (ctor) ((eval ctor (current-module))))"
               " '(vo:context-specced-music-iterator::constructor"
               "   vo:apply-context-iterator::constructor"
               "   vo:bar-check-iterator::constructor vo:percent-repeat-iterator::constructor"
               "   vo:volta-repeat-iterator::constructor vo:lyric-combine-music-iterator::constructor"
               "   vo:part-combine-iterator::constructor vo:quote-iterator::constructor))")),
             "(#<Music_wrapper_iterator> #<Simple_music_iterator>"
             " #<Simple_music_iterator> #<Percent_repeat_iterator>"
             " #<Sequential_iterator> #<Music_iterator>"
             " #<Simultaneous_music_iterator> #<Music_wrapper_iterator>)");
}
} // namespace
