function assert_float_wav(file, expected)
%ASSERT_FLOAT_WAV  Fail unless FILE is a 32-bit float WAV file holding EXPECTED.
%   The samples must be EXPECTED rounded to single precision, each channel
%   a column, exactly: a float file stores them without scaling or
%   dither.
f = fopen(file, 'r');
assert(f >= 0, 'cannot open %s', file);
header = fread(f, 36, 'uint8=>uint8')';
fclose(f);
assert(numel(header) == 36 && isequal(char(header([1:4, 9:16])), 'RIFFWAVEfmt '), ...
       '%s is not a WAV file', file);
format = double(header(21)) + 256 * double(header(22));
bits = double(header(35)) + 256 * double(header(36));
assert(format == 3 && bits == 32, '%s: format %d with %d bits, not 32-bit float (3)', ...
       file, format, bits);
[samples, ~] = audioread(file, 'native');
assert(isa(samples, 'single'), '%s reads back as %s', file, class(samples));
assert_same_bits(double(samples), double(single(expected)), file);
end
