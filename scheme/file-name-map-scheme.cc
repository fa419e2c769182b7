/*
 * Lets Scheme code register pairs of file names, string to string, with the native file name map.
 */
#include "file-name-map.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_add_file_name_alist, "vo:add-file-name-alist", 1, 0, 0,
           (SCM alist), "Add mappings for error messages from @var{alist}.")
{
  vo_for_each (alist, [] (SCM entry) {
      if (!scm_is_pair (entry))
        vo_wrong_type_arg ("vo_add_file_name_alist", 1, entry, "pair");
      if (!scm_is_string (scm_car (entry)))
        vo_wrong_type_arg ("vo_add_file_name_alist", 1, scm_car (entry), "string");
      if (!scm_is_string (scm_cdr (entry)))
        vo_wrong_type_arg ("vo_add_file_name_alist", 1, scm_cdr (entry), "string");
      // Entries are checked and added one by one, so those ahead of a malformed one are already
      // mapped when the error is raised.
      add_file_name_mapping (vo_scm2string (scm_car (entry)),
                             vo_scm2string (scm_cdr (entry)));
    });
  return SCM_UNSPECIFIED;
}
