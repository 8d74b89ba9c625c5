/* An empty host library: the shipped module records libmex and libmat as
   dependencies, and Octave's process already holds every function the
   module calls in them. */
typedef int quorvane_empty_library;
