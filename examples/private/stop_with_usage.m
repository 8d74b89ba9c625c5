function stop_with_usage(name, usage)
%STOP_WITH_USAGE  Stop a helper that was called with the wrong arguments.
%   stop_with_usage(name, usage) stops with Octave's print_usage for the
%   function name, as Octave's own functions do; MATLAB has no
%   print_usage, so there it stops with the usage line.
if exist('OCTAVE_VERSION', 'builtin')
  print_usage(name);
end
error([name ':usage'], 'usage: %s', usage);
end
