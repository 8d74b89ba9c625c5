function t60 = designed_t60(net, f)
%DESIGNED_T60  Reverberation time a design_fdn network is built for.
%   t60 = designed_t60(net, f) gives, for each frequency in f (Hz), the
%   time in seconds in which a line loses 60 dB, averaged over the lines.
%   Line j loses 20 log10 |H_j| dB every m(j) samples, where H_j is its
%   absorption filter's response at f; at 0 Hz and fs/2 every line meets
%   the design's t60_dc and t60_nyquist exactly, in between nearly so.
%   net is what design_fdn returns, or any struct with its fields fs, m
%   (1 x L), b (L x 1) and a (L x 2): first-order filters b / (a1 + a2 z^-1).
%
%   Example: what a design aims for in the octave bands.
%     net = design_fdn(48000, 16, [0.020 0.045], 2, 0.6);
%     designed_t60(net, [125 250 500 1000 2000 4000 8000])
%
%   See also design_fdn, decay_time.
if nargin ~= 2
  stop_with_usage('designed_t60', 't60 = designed_t60(net, f)');
end
if ~isstruct(net) || ~all(isfield(net, {'fs', 'm', 'b', 'a'}))
  error('designed_t60:net', 'designed_t60: net must be a struct with fields fs, m, b and a, as design_fdn returns');
end
L = numel(net.m);
if ~isequal(size(net.b), [L 1]) || ~isequal(size(net.a), [L 2])
  error('designed_t60:order', ['designed_t60: net must have first-order filters: b %d x 1 ' ...
        'and a %d x 2 for its %d lines'], L, L, L);
end
validateattributes(f, {'numeric'}, {'real', 'nonnegative'}, 'designed_t60', 'f', 2);
z = exp(-2i * pi * f(:)' / net.fs);          % e^{-jw}, one per frequency
gain_db = 20 * log10(abs(net.b ./ (net.a(:, 1) + net.a(:, 2) * z)));
t60 = mean(-60 * (net.m' * ones(size(z))) ./ (gain_db * net.fs), 1);
t60 = reshape(t60, size(f));
end

%!test
%! ## Two lines of 0.1 and 0.2 s at fs = 1000. The first has a lowpass
%! ## losing 20 dB a pass at 0 Hz and 40 dB at fs/2 (b / (1 + a1) = 0.1,
%! ## b / (1 - a1) = 0.01): 0.3 s and 0.15 s. The second loses 20 dB a
%! ## pass at every frequency: 0.6 s. The design's time is their mean.
%! net = struct ("fs", 1000, "m", [100 200], "b", [0.2 / 11; 0.1], ...
%!               "a", [1 -9 / 11; 1 0]);
%! assert (designed_t60 (net, [0 500]), [0.45 0.375], 1e-12);
%! ## Between the ends the lowpass lies between them.
%! mid = designed_t60 (net, 250);
%! assert (mid < 0.45 && mid > 0.375);

%!test
%! ## The result has the shape of f.
%! net = struct ("fs", 1000, "m", 100, "b", 0.1, "a", [1 0]);
%! assert (designed_t60 (net, zeros (2, 3)), 0.3 * ones (2, 3), 1e-12);
%! assert (designed_t60 (net, [0; 100; 500]), 0.3 * ones (3, 1), 1e-12);

%!error <Invalid call to designed_t60> designed_t60 ()
%!error <Invalid call to designed_t60> designed_t60 (struct ("fs", 1000))
%!error <struct with fields fs, m, b and a> designed_t60 (struct ("fs", 1000, "m", 100), 0)
%!error <first-order filters: b 2 x 1 and a 2 x 2 for its 2 lines> ...
%! designed_t60 (struct ("fs", 1000, "m", [100 200], "b", [1; 1], "a", [1 0 0; 1 0 0]), 0)
%!error <f \(argument #2\) must be nonnegative> ...
%! designed_t60 (struct ("fs", 1000, "m", 100, "b", 0.1, "a", [1 0]), -1)
