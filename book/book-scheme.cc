/*
 * Gives Scheme the primitives that make, change, read and print books. Makers and setters fill the
 * fields of a Book, and the readers hand those fields back. The two printing primitives share
 * process_book, which packs its arguments into a Process and runs process_body under
 * Book_scm::protected_run; that body turns the Book into a Paper_book and calls the chosen output
 * method on it.
 */
#include "book.hh"
#include "score.hh"
#include "request-limits.hh"

#include "book-scm.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "output-def.hh"
#include "paper-book.hh"
#include "prob.hh"
#include "vora-guile-macros.hh"

namespace
{
// A copy of the pairs of L, up to an improper tail or a repetition.
SCM
list_copy (SCM l)
{
  SCM copy = SCM_EOL;
  walk_list (l, [&copy] (SCM x) { copy = scm_cons (x, copy); });
  return scm_reverse_x (copy, SCM_EOL);
}
} // namespace

VO_DEFINE (vo_make_book, "vo:make-book", 2, 0, 1,
           (SCM paper, SCM header, SCM scores),
           "Make a @code{\\book} of @var{paper} and @var{header} (which may"
           " be @code{#f} as well) containing @code{\\scores}.")
{
  Output_def *od = vo_smob_arg<Output_def> (paper, 1, __func__);
  // The loops over scores_ run until they meet a non-pair, so a circular list would hang them; the
  // copy ends at the repetition.
  SCM copy = list_copy (scores);
  Book *book = new Book;
  book->paper_ = od;
  if (Book_scm::is_module (header))
    book->header_ = header;
  // Stored in the order given, which must be newest first: (s2 s1) prints s1 before s2.
  book->scores_ = copy;
  return book->unprotect_self ();
}

VO_DEFINE (vo_make_book_part, "vo:make-book-part", 1, 0, 0, (SCM scores),
           "Make a @code{\\bookpart} containing @code{\\scores}.")
{
  // Copied first because a new Book stays protected until unprotect_self, so a Scheme error raised
  // in between would keep it alive for good.
  SCM copy = list_copy (scores);
  Book *book = new Book;
  book->scores_ = copy;
  return book->unprotect_self ();
}

namespace
{
// Carries the arguments of process_book through the void pointer of protected_run. It has no
// destructor to run, so a Scheme throw may jump over it.
struct Process
{
  Book *book;
  Output_def *paper;
  Output_def *layout;
  SCM out;
  void (Paper_book::*output) (SCM);
};

SCM
process_body (void *data)
{
  Process const *p = static_cast<Process const *> (data);
  if (Paper_book *pb = p->book->process (p->paper, p->layout))
    {
      SCM cell = pb->self_cell ();
      // Released however the output ends.
      scm_dynwind_begin (scm_t_dynwind_flags (0));
      // SCM_F_WIND_EXPLICITLY makes the handler run at scm_dynwind_end as well as on a Scheme
      // throw, so the protection left by Book::process is dropped once on either way out.
      scm_dynwind_unwind_handler_with_scm (
        [] (SCM c) { unprotect_smob (c); }, cell, SCM_F_WIND_EXPLICITLY);
      try
        {
          (pb->*(p->output)) (p->out);
        }
      catch (Request_ended const &)
        {
          // A C++ exception does not close the dynwind context by itself. Ending it here also
          // releases the paper book.
          scm_dynwind_end ();
          throw;
        }
      scm_dynwind_end ();
    }
  return SCM_UNSPECIFIED;
}

// Where a limit that ends the request in BOOK is reported: the book's own
// place, else that of its first score that has one.
Input const *
limit_origin (Book const *book)
{
  Input const *origin = book->origin ();
  if (origin && origin->get_source_file ())
    return origin;
  // scores_ is newest first and scm_reverse builds a new list, so the earliest score is asked
  // first and the book is unchanged.
  for (SCM s = scm_reverse (book->scores_); scm_is_pair (s); s = scm_cdr (s))
    if (Score const *score = unsmob<Score> (scm_car (s)))
      {
        Input const *at = score->limit_origin ();
        if (at && at->get_source_file ())
          return at;
      }
  return origin;
}

// One bad book costs its own output only: an error is reported at the
// book's origin, and the caller goes on with the next.
SCM
process_book (SCM book_smob, SCM default_paper, SCM default_layout, SCM out,
              void (Paper_book::*output) (SCM), char const *fname)
{
  // Checked before the catch is set up, so that a wrong type reaches the Scheme caller as an error
  // instead of being reported at the book.
  Process p {vo_smob_arg<Book> (book_smob, 1, fname),
             vo_smob_arg<Output_def> (default_paper, 2, fname),
             vo_smob_arg<Output_def> (default_layout, 3, fname), out, output};
  Book_scm::protected_run (p.book->origin (), process_body, &p,
                           request_limits_armed_ ? limit_origin (p.book)
                                                 : nullptr);
  // p refers to the book by native pointer only; this keeps the cell visible to the collector
  // until the run is over.
  scm_remember_upto_here_1 (book_smob);
  return SCM_UNSPECIFIED;
}
} // namespace

VO_DEFINE (vo_book_process, "vo:book-process", 4, 0, 0,
           (SCM book_smob, SCM default_paper, SCM default_layout, SCM output),
           "Print book.  @var{output} is passed to the backend unchanged."
           "  For example, it may be a string (for file based outputs) or a"
           " socket (for network based output).")
{
  return process_book (book_smob, default_paper, default_layout, output,
                       &Paper_book::output, __func__);
}

VO_DEFINE (vo_book_process_to_systems, "vo:book-process-to-systems", 4, 0, 0,
           (SCM book_smob, SCM default_paper, SCM default_layout, SCM output),
           "Print book.  @var{output} is passed to the backend unchanged."
           "  For example, it may be a string (for file based outputs) or a"
           " socket (for network based output).")
{
  return process_book (book_smob, default_paper, default_layout, output,
                       &Paper_book::classic_output, __func__);
}

VO_DEFINE (vo_book_add_score_x, "vo:book-add-score!", 2, 0, 0,
           (SCM book_smob, SCM score),
           "Add @var{score} to @var{book-smob} score list.")
{
  // The type of score is not checked; process_score passes over an entry it does not know.
  vo_smob_arg<Book> (book_smob, 1, __func__)->add_score (score);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_book_add_bookpart_x, "vo:book-add-bookpart!", 2, 0, 0,
           (SCM book_smob, SCM book_part),
           "Add @var{book-part} to @var{book-smob} book part list.")
{
  Book *book = vo_smob_arg<Book> (book_smob, 1, __func__);
  Book *part = vo_smob_arg<Book> (book_part, 2, __func__);
  // A cycle would make processing, copying and the error search endless.
  if (part->contains (book))
    vo_misc_error (__func__, "book part ~S contains the book ~S",
                           scm_list_2 (book_part, book_smob));
  book->add_bookpart (book_part);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_book_book_parts, "vo:book-book-parts", 1, 0, 0, (SCM book),
           "Return book parts in @var{book}.")
{
  // The book's own list, newest part first, without loose scores that are yet to be moved into a
  // part.
  return vo_smob_arg<Book> (book, 1, __func__)->bookparts_;
}

VO_DEFINE (vo_book_paper, "vo:book-paper", 1, 0, 0, (SCM book),
           "Return paper in @var{book}.")
{
  Book *b = vo_smob_arg<Book> (book, 1, __func__);
  return b->paper_ ? b->paper_->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_book_header, "vo:book-header", 1, 0, 0, (SCM book),
           "Return header in @var{book}.")
{
  Book *b = vo_smob_arg<Book> (book, 1, __func__);
  return Book_scm::is_module (b->header_) ? b->header_ : SCM_BOOL_F;
}

VO_DEFINE (vo_book_set_header_x, "vo:book-set-header!", 2, 0, 0,
           (SCM book, SCM module), "Set the book header.")
{
  Book *b = vo_smob_arg<Book> (book, 1, __func__);
  if (!Book_scm::is_module (module))
    vo_wrong_type_arg (__func__, 2, module, "module");
  b->header_ = module;
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_book_scores, "vo:book-scores", 1, 0, 0, (SCM book),
           "Return scores in @var{book}.")
{
  return vo_smob_arg<Book> (book, 1, __func__)->scores_;
}
