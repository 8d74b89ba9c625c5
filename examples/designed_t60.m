function t60 = designed_t60(net, f)
%DESIGNED_T60  Reverberation time a design_fdn network is built for.
%   t60 = designed_t60(net, f) gives, for each frequency in f (Hz), the
%   time in seconds in which a line loses 60 dB, averaged over the lines.
%   Line j loses 20 log10 |H_j| dB every m(j) samples, where H_j is its
%   absorption filter's response at f; at 0 Hz and fs/2 every line meets
%   the design's t60_dc and t60_nyquist exactly, in between nearly so.
z = exp(-2i * pi * f(:)' / net.fs);          % e^{-jw}, one per frequency
gain_db = 20 * log10(abs(net.b ./ (net.a(:, 1) + net.a(:, 2) * z)));
t60 = mean(-60 * (net.m' * ones(size(z))) ./ (gain_db * net.fs), 1);
t60 = reshape(t60, size(f));
end
